// Generated Kolcan programs for comparing the page's compile with kc's:
// seeded, so a failure names a program that can be made again.

// The Mazowia bytes of the 18 Polish letters; the rest of a generated
// source is ASCII.
const polish = 'ąćęłńóśźżĄĆĘŁŃÓŚŹŻ';
const polishBytes = [0x86, 0x8d, 0x91, 0x92, 0xa4, 0xa2, 0x9e, 0xa6, 0xa7, 0x8f, 0x95, 0x90, 0x9c, 0xa5, 0xa3, 0x98, 0xa0, 0xa1];

export function mazowiaBytes(text) {
  const bytes = [];
  for (const char of text.replace(/\n/g, '\r\n')) {
    const letter = polish.indexOf(char);
    if (letter >= 0) bytes.push(polishBytes[letter]);
    else if (char.charCodeAt(0) < 0x80) bytes.push(char.charCodeAt(0));
    else throw new Error(`no Mazowia byte for ${char}`);
  }
  return Buffer.from(bytes);
}

function randomOf(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const byteRegisters = ['AL', 'CL', 'DL', 'BL', 'AH', 'CH', 'DH', 'BH'];
const wordRegisters = ['AX', 'CX', 'DX', 'BX', 'SI', 'DI'];
const jumps = ['SKOK', '&SKOK', '<>SKOK', '<SKOK', '>SKOK', '<&SKOK', '>&SKOK'];
const words = ['ala', 'ma', 'kota', 'żółw', 'źdźbło', 'Łódź', 'gęś', 'ŚWIAT', 'x', '12', 'a,b'];

// One program: declarations, then statements of every kind with labels
// and procedures declared before and after their jumps and calls.
export function generateProgram(seed, statements = 40) {
  const random = randomOf(seed);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const number = (limit) => Math.floor(random() * limit);
  const text = () => Array.from({ length: 1 + number(5) }, () => pick(words)).join(' ');
  const labels = Array.from({ length: 3 + number(4) }, (_, i) => `:E${i}`);
  const procedures = Array.from({ length: 1 + number(3) }, (_, i) => `P${i}()`);

  const simple = [
    () => `${pick(byteRegisters)}=${number(256)}`,
    () => `${pick(wordRegisters)}=${number(65536)}`,
    () => `${pick(byteRegisters)}=${pick(byteRegisters)}`,
    () => `${pick(wordRegisters)}=${pick(wordRegisters)}`,
    () => pick(['&B=AL', '%W=AX', 'AL=&B', 'AX=%W', `%W=${number(65536)}`, `&B=${number(256)}`]),
    () => `$T=${text()}`,
    () => `${pick(['ZWIEKSZ', 'ZWIĘKSZ', 'ZMNIEJSZ'])} ${pick([...byteRegisters, 'AX', 'BX', '%W', '&B'])}`,
    () => `${pick(['ZWIEKSZ', 'ZMNIEJSZ'])} ${pick(['AX', 'CL', '%W', '&B'])}, ${number(200)}`,
    () => `${pick(['POROWNAJ', 'PORÓWNAJ'])} ${pick(['AL', 'BX', '%W', '&B'])}, ${number(256)}`,
    () => `${pick(jumps)} ${pick(labels)}`,
    () => `${pick(['PISZ', 'PISZL'])} ${text()}`,
    () => pick(['PISZ', 'PISZL', 'PISZ $T', 'NIC', `* ${text()}`]),
    () => pick(procedures),
  ];
  const lines = ['ZMIENNA &B', 'ZMIENNA %W', 'ZMIENNA $T'];
  const places = new Map();
  for (const label of labels) {
    const at = number(statements);
    places.set(at, [...(places.get(at) ?? []), label]);
  }
  const declaredAt = new Map(procedures.map((name) => [number(statements), name]));
  for (let i = 0; i < statements; ++i) {
    lines.push(...(places.get(i) ?? []));
    const procedure = declaredAt.get(i);
    if (procedure) lines.push(`PROCEDURA ${procedure}`, pick(simple)(), pick(simple)(), `KONIEC ${procedure}`);
    else lines.push(pick(simple)());
  }
  lines.push('KONIEC');
  // A procedure whose place another took is declared after the end.
  for (const name of procedures) if (!lines.includes(`PROCEDURA ${name}`)) lines.push(`PROCEDURA ${name}`, 'NIC', `KONIEC ${name}`);
  return lines.join('\n') + '\n';
}
