// Cuts one line of Kolcan source into highlighted spans, the way kc reads it:
// statement words end at a blank, a TAB or "="; "#" and "*" end a word and
// belong to it; what a statement reads of its line decides whether the rest
// holds further statements or its operands.

// How a statement reads the rest of its line.
const reads = {
  nothing: 'nothing', // the rest holds further statements
  operands: 'operands', // comma-separated operands
  text: 'text', // a text, a name or #handle,text
  name: 'name', // one variable or constant name
  constant: 'constant', // NAME=value
  procedure: 'procedure', // a procedure name, optional for KONIEC
  directive: 'directive', // #WSTAW NAME or a byte list
};

// word, token type, what it reads (Polish spellings beside the ASCII ones)
const keywordRows = [
  [['ZMIENNA'], 'declaration', reads.name],
  [['STALA', 'STAŁA'], 'declaration', reads.constant],
  [['PROCEDURA'], 'declaration', reads.procedure],
  [['#'], 'directive', reads.directive],
  [['I-', 'I+', 'D-', 'D+', 'C-', 'C+'], 'flag', reads.nothing],
  [['KONIEC'], 'flow', reads.procedure],
  [['NIC'], 'flow', reads.nothing],
  [['SKOK', '&SKOK', '<>SKOK', '<SKOK', '>SKOK', '<&SKOK', '>&SKOK'], 'flow', reads.operands],
  [['PISZ', 'PISZL'], 'statement', reads.text],
  [['KLAWISZ', 'DOPORTU', 'ZPORTU', 'LOSOWA8', 'LOSOWA16'], 'statement', reads.nothing],
  [['POKAZMYSZ', 'POKAŻMYSZ', 'UKRYJMYSZ'], 'statement', reads.nothing],
  [
    [
      'PISZ8', 'CZYTAJ', 'PRZERWANIE', 'CZYSC', 'CZYŚĆ', 'POZYCJA', 'ZWIEKSZ', 'ZWIĘKSZ',
      'ZMNIEJSZ', 'POROWNAJ', 'PORÓWNAJ', 'LADUJ', 'ŁADUJ', 'USTAW', 'TRYB', 'PUNKT',
      'STANPRZYCISKOW', 'STANPRZYCISKÓW', 'CZEKAJ', 'PISZZNAK', 'TWORZKATALOG',
      'TWÓRZKATALOG', 'USUNKATALOG', 'USUŃKATALOG', 'ZMIENKATALOG', 'ZMIEŃKATALOG',
      'USUNPLIK', 'USUŃPLIK', 'ZMIENNAZWE', 'ZMIEŃNAZWĘ', 'TWORZPLIK', 'TWÓRZPLIK',
      'OTWORZ', 'OTWÓRZ', 'ZAMKNIJ',
    ],
    'statement',
    reads.operands,
  ],
];

const keywords = new Map(
  keywordRows.flatMap(([words, type, read]) => words.map((word) => [word, { type, read }])),
);

const registers = new Set(['AL', 'AH', 'AX', 'BL', 'BH', 'BX', 'CL', 'CH', 'CX', 'DL', 'DH', 'DX', 'SI', 'DI']);
const sizeWords = new Set(['BAJT', 'SLOWO', 'SŁOWO']);
const numberPattern = /^[-+]?(\d+|\$[0-9a-f]{1,8})$/i;
const isBlank = (c) => c === ' ' || c === '\t';

// Lexes one line. `carry` says whether a bare "*" on the line before
// swallows this one (kc reads at least one character of a remark, so the
// line end does not end it). Returns spans [{from, to, type}] and the carry
// for the next line.
export function lexLine(line, carry = { swallow: false }) {
  const spans = [];
  const add = (from, to, type) => {
    if (to > from) spans.push({ from, to, type });
  };
  if (carry.swallow) {
    add(0, line.length, 'comment');
    return { spans, carry: { swallow: false } };
  }
  let swallow = false;
  let at = 0;
  while (at < line.length) {
    while (at < line.length && isBlank(line[at])) at++;
    if (at >= line.length) break;
    const start = at;
    at = wordEnd(line, at);
    const word = line.slice(start, at).toUpperCase();
    if (word === '') {
      at++; // a lone "=": kc makes no progress here, so neither do we
      continue;
    }
    if (word.startsWith('*')) {
      add(start, line.length, 'comment');
      swallow = line.length === start + 1;
      break;
    }
    if (word.startsWith(':')) {
      add(start, at, 'label');
      continue;
    }
    const keyword = keywords.get(word);
    if (keyword) {
      if (keyword.read === reads.directive) {
        lexDirective(line, start, line.length, add); // the name runs on from the "#"
        break;
      }
      add(start, at, keyword.type);
      if (keyword.read === reads.nothing) continue;
      lexOperands(line, at < line.length && isBlank(line[at]) ? at + 1 : at, keyword.read, add);
      break;
    }
    if (word.length > 2 && word.indexOf('()') === word.length - 2) {
      add(start, at, 'procedure');
      continue;
    }
    if (line[at] === '=') {
      add(start, at, nameType(word));
      add(at, at + 1, 'operator');
      lexOperand(line, at + 1, line.length, add);
      break;
    }
    add(start, at, 'invalid');
  }
  return { spans, carry: { swallow } };
}

// A statement word: up to a blank, a TAB or "=", or through a "#" or "*".
function wordEnd(line, at) {
  while (at < line.length) {
    const c = line[at];
    if (isBlank(c) || c === '=') break;
    at++;
    if (c === '#' || c === '*') break;
  }
  return at;
}

function lexOperands(line, at, read, add) {
  const end = line.length;
  if (read === reads.operands) return lexList(line, at, end, add);
  if (read === reads.name) return add(at, end, 'name');
  if (read === reads.procedure) return add(at, end, 'procedure');
  if (read === reads.text) return lexText(line, at, end, add);
  return lexConstant(line, at, end, add);
}

// PISZ text | PISZ %NAME | PISZL #handle,text
function lexText(line, at, end, add) {
  const handle = /^#\d+,/.exec(line.slice(at));
  if (handle) {
    add(at, at + handle[0].length - 1, 'number');
    add(at + handle[0].length - 1, at + handle[0].length, 'operator');
    at += handle[0].length;
  }
  add(at, end, '%&$'.includes(line[at]) ? 'name' : 'text');
}

// STALA $NAME=value
function lexConstant(line, at, end, add) {
  const equals = line.indexOf('=', at);
  if (equals < 0) return add(at, end, 'name');
  add(at, equals, 'name');
  add(equals, equals + 1, 'operator');
  const value = line.slice(equals + 1);
  add(equals + 1, end, numberPattern.test(value.trim()) ? 'number' : 'text');
}

// #WSTAW NAME | #[name] byte,byte,...
function lexDirective(line, at, end, add) {
  let nameEnd = at + 1;
  while (nameEnd < end && !isBlank(line[nameEnd]) && line[nameEnd] !== ',') nameEnd++;
  add(at, nameEnd, 'directive');
  const rest = nameEnd < end && isBlank(line[nameEnd]) ? nameEnd + 1 : nameEnd;
  if (line.slice(at, nameEnd).toUpperCase() === '#WSTAW') add(rest, end, 'text');
  else lexList(line, rest, end, add);
}

function lexList(line, at, end, add) {
  while (at < end) {
    let comma = line.indexOf(',', at);
    if (comma < 0) comma = end;
    lexOperand(line, at, comma, add);
    add(comma, Math.min(comma + 1, end), 'operator');
    at = comma + 1;
  }
}

function lexOperand(line, from, to, add) {
  let at = from;
  while (at < to && isBlank(line[at])) at++;
  const piece = line.slice(at, to);
  add(at, to, operandType(piece));
}

function operandType(piece) {
  const word = piece.trimEnd().toUpperCase();
  if (numberPattern.test(word) || /^#\d+$/.test(word)) return 'number';
  if (word.startsWith(':')) return 'label';
  if (registers.has(word)) return 'register';
  if (sizeWords.has(word)) return 'flag';
  if (word.length > 2 && word.endsWith('()')) return 'procedure';
  if ('%&$'.includes(word[0])) return 'name';
  return 'text';
}

// The destination of an assignment: a register (its first two letters
// count) or a variable.
function nameType(word) {
  if ('%&$'.includes(word[0])) return 'name';
  return /^[ABCDS][LHXI]/.test(word) ? 'register' : 'invalid';
}
