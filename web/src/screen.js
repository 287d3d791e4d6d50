// The program's 80x25 text screen on a canvas: CGA colours, the code page's
// glyphs, the cursor. Only cells that changed are drawn again.

const cgaColours = [
  '#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
  '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff',
];
const columns = 80;
const rows = 25;
const cellWidth = 9;
const cellHeight = 18;
const blinkPeriodMs = 267; // about what a CGA card's blink takes

// Block elements drawn as rectangles, so they join across cells: [x, y, w, h]
// in eighths of a cell.
const blocks = { '█': [0, 0, 8, 8], '▀': [0, 0, 8, 4], '▄': [0, 4, 8, 4], '▌': [0, 0, 4, 8], '▐': [4, 0, 4, 8] };
// The shades as dither patterns: which pixels of a 2x2 (or 4x2) tile are lit.
const shades = { '░': [4, 2, [[0, 0], [2, 1]]], '▒': [2, 2, [[0, 0], [1, 1]]], '▓': [2, 2, [[0, 0], [1, 0], [1, 1]]] };

export function createScreen(canvas, glyphs) {
  const scale = Math.max(1, Math.round(window.devicePixelRatio || 1));
  canvas.width = columns * cellWidth * scale;
  canvas.height = rows * cellHeight * scale;
  const context = canvas.getContext('2d', { alpha: false });
  context.scale(scale, scale);
  context.textBaseline = 'middle';
  context.textAlign = 'center';
  context.font = `${cellHeight - 3}px ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace`;

  const patterns = new Map();
  // The dither pattern of a shade in a colour, made once.
  function shadePattern(glyph, colour) {
    const key = glyph + colour;
    if (!patterns.has(key)) {
      const [width, height, lit] = shades[glyph];
      const tile = document.createElement('canvas');
      tile.width = width * scale;
      tile.height = height * scale;
      const tileContext = tile.getContext('2d');
      tileContext.fillStyle = colour;
      for (const [x, y] of lit) tileContext.fillRect(x * scale, y * scale, scale, scale);
      const pattern = context.createPattern(tile, 'repeat');
      pattern.setTransform(new DOMMatrix().scale(1 / scale));
      patterns.set(key, pattern);
    }
    return patterns.get(key);
  }

  let shown = null; // what the canvas holds: { chars, attrs, cursorAt, blinkOn }
  let blinkMode = true; // attribute bit 7: blink, or else a bright background
  let latest = null;

  function drawCell(at, char, attr, blinkOn) {
    const x = (at % columns) * cellWidth;
    const y = Math.floor(at / columns) * cellHeight;
    const blinking = blinkMode && attr & 0x80;
    const background = blinkMode ? (attr >> 4) & 7 : attr >> 4;
    context.fillStyle = cgaColours[background];
    context.fillRect(x, y, cellWidth, cellHeight);
    if (blinking && !blinkOn) return;
    const glyph = glyphs[char];
    const colour = cgaColours[attr & 15];
    const block = blocks[glyph];
    context.fillStyle = shades[glyph] ? shadePattern(glyph, colour) : colour;
    if (shades[glyph]) {
      context.fillRect(x, y, cellWidth, cellHeight);
    } else if (block) {
      const [bx, by, bw, bh] = block;
      context.fillRect(x + (bx * cellWidth) / 8, y + (by * cellHeight) / 8, (bw * cellWidth) / 8, (bh * cellHeight) / 8);
    } else if (glyph !== ' ') {
      context.fillText(glyph, x + cellWidth / 2, y + cellHeight / 2 + 1);
    }
  }

  function drawCursor(cursor, attrs) {
    const at = cursor.row * columns + cursor.column;
    context.fillStyle = cgaColours[attrs[at] & 15];
    context.fillRect(cursor.column * cellWidth, cursor.row * cellHeight + cellHeight - 3, cellWidth, 2);
  }

  // Draws a screen() snapshot; blinking cells and the cursor follow the clock.
  function draw(screen, now = performance.now()) {
    latest = screen;
    const blinkOn = Math.floor(now / blinkPeriodMs) % 2 === 0;
    const { chars, attrs, cursor } = screen;
    const cursorAt = cursor.visible ? cursor.row * columns + cursor.column : -1;
    const before = shown;
    for (let at = 0; at < columns * rows; at++) {
      const changed = !before || before.chars[at] !== chars[at] || before.attrs[at] !== attrs[at] ||
        (blinkMode && attrs[at] & 0x80 && before.blinkOn !== blinkOn) ||
        at === before.cursorAt || at === cursorAt;
      if (changed) drawCell(at, chars[at], attrs[at], blinkOn);
    }
    if (cursorAt >= 0 && cursorAt < columns * rows && blinkOn) drawCursor(cursor, attrs);
    shown = { chars: chars.slice(), attrs: attrs.slice(), cursorAt: blinkOn ? cursorAt : -1, blinkOn };
  }

  return {
    draw,
    setBlinkMode(on) {
      blinkMode = on;
      shown = null;
      if (latest) draw(latest);
    },
    // A pointer position on the canvas as the mouse driver's 640x200 pixels.
    mousePosition(event) {
      const box = canvas.getBoundingClientRect();
      const column = Math.min(columns - 1, Math.max(0, Math.floor(((event.clientX - box.left) / box.width) * columns)));
      const row = Math.min(rows - 1, Math.max(0, Math.floor(((event.clientY - box.top) / box.height) * rows)));
      return { x: column * 8, y: row * 8 };
    },
  };
}

// The screen as 25 lines of 80 characters, each byte shown as its glyph.
export function screenLines(screen, glyphs) {
  const lines = [];
  for (let row = 0; row < rows; row++) {
    let line = '';
    for (let column = 0; column < columns; column++) line += glyphs[screen.chars[row * columns + column]];
    lines.push(line);
  }
  return lines;
}
