// Each statement's bytes and their disassembly, beside the source. A colour
// band ties a source line to its bytes; hovering either lights up the other.
// Every statement has its element, of a fixed height, but only those in
// view are filled in, and they stand in groups the browser skips while out
// of view, so a program of many thousand statements costs the page little.
import { hex } from './dom.js';
import { t } from './texts.js';

const bandCount = 6;
const rowPixels = 18; // one text row of the list, as app.css sets it
const fillMargin = 40; // statements filled in beyond each edge of the view
const groupSize = 256; // statements in a group of elements
const escapeHtml = (text) => String(text).replace(/[&<>"]/g, (c) => `&#${c.charCodeAt(0)};`);
const plainHex = (text) => text.replace(/[^0-9a-f]/gi, '').toLowerCase();
const spacedHex = (text) => plainHex(text).toUpperCase().replace(/(..)(?!$)/g, '$1 ');
const lineKey = (file, line) => `${file}:${line}`;

// The first index below count for which before(index) is false; before
// holds for a leading run of the indices and for none after it.
function firstNotBefore(count, before) {
  let low = 0;
  let high = count;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (before(middle)) low = middle + 1;
    else high = middle;
  }
  return low;
}

// Bands by file and line: consecutive source lines take turns through the colours.
function bandsOf(statements) {
  const bands = new Map();
  const last = new Map(); // file -> [line, band]
  for (const { file, line } of statements) {
    if (!bands.has(file)) bands.set(file, new Map());
    const [lastLine, lastBand] = last.get(file) ?? [0, -1];
    const band = line === lastLine ? lastBand : (lastBand + 1) % bandCount;
    bands.get(file).set(line, band);
    last.set(file, [line, band]);
  }
  return bands;
}

// Rows of a statement: its heading, then each instruction (or its data).
const rowsOf = (statement) => 1 + (statement.instructionCount || (statement.dataSize ? 1 : 0));

// Whether two statements make the same element and the same content.
const sameStatement = (a, b) =>
  a.line === b.line && a.codeBegin === b.codeBegin && a.codeEnd === b.codeEnd && a.dataAddress === b.dataAddress &&
  a.dataSize === b.dataSize && a.instructionCount === b.instructionCount && a.file === b.file && a.word === b.word &&
  a.hex === b.hex;

// A statement's height by a class of its rows, not a style of its own:
// thousands of elements parse faster so.
function shellHtml(statement, band, file) {
  return `<div class="statement band-${band} rows-${rowsOf(statement)}" role="listitem" ` +
    `data-file="${file}" data-line="${statement.line}" data-hex="${statement.hex}"></div>`;
}

// The rules for the row counts, each made when it first appears.
function rowHeights() {
  const sheet = document.head.appendChild(document.createElement('style')).sheet;
  const made = new Set();
  return (statements) => {
    for (const statement of statements) {
      const rows = rowsOf(statement);
      if (made.has(rows)) continue;
      made.add(rows);
      sheet.insertRule(`.statement.rows-${rows} { height: ${rows * rowPixels}px; }`);
    }
  };
}

function contentHtml(statement, main) {
  const where = statement.file === main ? statement.line : `${statement.file}:${statement.line}`;
  const rows = statement.instructions.map((instruction) =>
    `<div class="instruction"><span class="address">${hex(instruction.address, 4)}</span>` +
    `<span class="hex">${spacedHex(instruction.hex)}</span><span class="asm">${escapeHtml(instruction.text)}</span></div>`);
  if (!rows.length && statement.dataSize) {
    rows.push(`<div class="instruction data"><span class="address">${hex(statement.dataAddress, 4)}</span>` +
      `<span class="asm">${t('data, {0} B', statement.dataSize)}</span></div>`);
  }
  return `<div class="heading"><span class="where">${escapeHtml(where)}</span>` +
    `<span class="word">${escapeHtml(statement.word)}</span></div>${rows.join('')}`;
}

// hooks: { onHover(file, line | 0), onPick(file, line) }
export function createBytesView(listElement, totalsElement, hooks) {
  let shown = { statements: [], main: '' };
  let tops = []; // each statement's offset in the list
  let filled = new Set();
  let shownBands = []; // each shown statement's band
  let lines = null; // { byLine, inFile } once hovering or scrolling needs it
  let linked = [];
  let fillRequest = 0;
  const addRowHeights = rowHeights();

  // Fills in the statements in view.
  function fillVisible() {
    fillRequest = 0;
    const first = Math.max(0, indexAtOffset(listElement.scrollTop) - fillMargin);
    const last = Math.min(tops.length, indexAtOffset(listElement.scrollTop + listElement.clientHeight) + fillMargin);
    for (let index = first; index < last; index++) {
      if (filled.has(index)) continue;
      elementAt(index).innerHTML = contentHtml(shown.statements[index], shown.main);
      filled.add(index);
    }
  }
  const elementAt = (index) => listElement.children[Math.floor(index / groupSize)].children[index % groupSize];
  const requestFill = () => {
    if (!fillRequest) fillRequest = requestAnimationFrame(fillVisible);
  };

  const indexAtOffset = (offset) => Math.max(0, firstNotBefore(tops.length, (index) => tops[index] <= offset) - 1);

  // byLine: "file:line" -> indices of its statements; inFile: file -> [{ line, index }] in line order.
  function indexLines(statements) {
    const byLine = new Map();
    const inFile = new Map();
    statements.forEach(({ file, line }, index) => {
      const key = lineKey(file, line);
      if (!byLine.has(key)) byLine.set(key, []);
      byLine.get(key).push(index);
      if (!inFile.has(file)) inFile.set(file, []);
      inFile.get(file).push({ line, index });
    });
    for (const rows of inFile.values()) rows.sort((a, b) => a.line - b.line);
    return { byLine, inFile };
  }

  // Puts the statements' elements in the list, a group at a time. A
  // compile after an edit changes few of a large program's groups: the
  // others stay as they are, filled in.
  function showGroups(statements, bandList, main, groupHtml) {
    const count = Math.ceil(statements.length / groupSize);
    const kept = (group) => {
      if (main !== shown.main) return false;
      for (let index = group * groupSize; index < Math.min((group + 1) * groupSize, statements.length); index++) {
        const before = shown.statements[index];
        if (!before || bandList[index] !== shownBands[index] || !sameStatement(before, statements[index])) return false;
      }
      return true;
    };
    const stale = [];
    for (let group = 0; group < count; group++) if (!kept(group)) stale.push(group);
    if (stale.length > count / 2 || listElement.children.length !== Math.ceil(shown.statements.length / groupSize)) {
      listElement.innerHTML = Array.from({ length: count }, (_, group) => groupHtml(group)).join('');
      filled = new Set();
      return;
    }
    const parser = document.createElement('template');
    for (const group of stale) {
      parser.innerHTML = groupHtml(group);
      const old = listElement.children[group];
      if (old) listElement.replaceChild(parser.content.firstChild, old);
      else listElement.append(parser.content.firstChild);
      for (let index = group * groupSize; index < (group + 1) * groupSize; index++) filled.delete(index);
    }
    while (listElement.children.length > count) listElement.lastChild.remove();
  }

  const linesIndex = () => (lines ??= indexLines(shown.statements));

  const target = (event) => event.target.closest?.('.statement');
  listElement.addEventListener('mouseover', (event) => {
    const statement = target(event);
    if (statement) hooks.onHover(statement.dataset.file, Number(statement.dataset.line));
  });
  listElement.addEventListener('mouseleave', () => hooks.onHover('', 0));
  listElement.addEventListener('click', (event) => {
    const statement = target(event);
    if (statement) hooks.onPick(statement.dataset.file, Number(statement.dataset.line));
  });
  listElement.addEventListener('scroll', requestFill, { passive: true });

  // Brings a statement into view, whole when it fits.
  const scrollToIndex = (index) => {
    const top = tops[index];
    const bottom = top + rowsOf(shown.statements[index]) * rowPixels;
    const { scrollTop, clientHeight } = listElement;
    if (top < scrollTop) listElement.scrollTop = top;
    else if (bottom > scrollTop + clientHeight) listElement.scrollTop = Math.min(top, bottom - clientHeight);
  };

  return {
    // Shows a compile's map; returns the bands by file for the editor.
    show(map, main) {
      const bands = bandsOf(map.statements);
      addRowHeights(map.statements);
      let offset = 0;
      tops = map.statements.map((statement) => {
        const top = offset;
        offset += rowsOf(statement) * rowPixels;
        return top;
      });
      const escaped = new Map();
      const escapedFile = (file) => {
        if (!escaped.has(file)) escaped.set(file, escapeHtml(file));
        return escaped.get(file);
      };
      const bandList = map.statements.map((statement) => bands.get(statement.file).get(statement.line));
      const groupHtml = (group) => {
        const from = group * groupSize;
        const to = Math.min(from + groupSize, map.statements.length);
        const height = (tops[to] ?? offset) - tops[from];
        const shells = [];
        for (let index = from; index < to; index++) {
          const statement = map.statements[index];
          shells.push(shellHtml(statement, bandList[index], escapedFile(statement.file)));
        }
        return `<div class="group" role="presentation" style="contain-intrinsic-size:auto ${height}px">${shells.join('')}</div>`;
      };
      for (const element of linked) element.classList.remove('linked');
      showGroups(map.statements, bandList, main, groupHtml);
      shownBands = bandList;
      shown = { statements: map.statements, main };
      linked = [];
      lines = null;
      fillVisible();
      // The data area is the whole image after the code; kc's own figure
      // counts only the bytes its statements placed there.
      const dataArea = map.comSize - map.codeSize;
      Object.assign(totalsElement.dataset, { code: map.codeSize, data: dataArea, com: map.comSize });
      totalsElement.textContent = map.dataSize === dataArea
        ? t('Code {0} B · Data {1} B · .COM {2} B', map.codeSize, dataArea, map.comSize)
        : t('Code {0} B · Data {1} B ({3} placed) · .COM {2} B', map.codeSize, dataArea, map.comSize, map.dataSize);
      listElement.classList.remove('stale');
      return bands;
    },
    // The program did not compile: the last bytes stay, marked as old.
    markStale() {
      listElement.classList.add('stale');
    },
    // Scrolls the list so the first statement at or after line of file is on top.
    alignTo(file, line) {
      const rows = linesIndex().inFile.get(file) ?? [];
      const first = rows[firstNotBefore(rows.length, (index) => rows[index].line < line)];
      if (first) listElement.scrollTop = tops[first.index];
    },
    // Lights up the bytes of a line and brings them into view.
    link(file, line) {
      for (const element of linked) element.classList.remove('linked');
      const indices = linesIndex().byLine.get(lineKey(file, line)) ?? [];
      linked = indices.map(elementAt);
      for (const element of linked) element.classList.add('linked');
      if (indices.length) scrollToIndex(indices[0]);
    },
  };
}
