// The page's text and the code page: encode, decode, the glyphs.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { examples, kc } from './support.js';

test('encode gives Mazowia bytes with CR LF, and lists what the code page lacks', () => {
  const { bytes, unmapped } = kc.encode('Zażółć\nx€y\r\n╔═╗ ☺\n');
  const expected = [0x5a, 0x61, 0xa7, 0xa2, 0x92, 0x8d, 0x0d, 0x0a, 0x78, 0x3f, 0x79, 0x0d, 0x0a];
  assert.deepEqual([...bytes.subarray(0, expected.length)], expected);
  assert.deepEqual([...bytes.subarray(expected.length)], [0xc9, 0xcd, 0xbb, 0x20, 0x01, 0x0d, 0x0a]);
  assert.deepEqual(unmapped, [{ line: 2, column: 2, char: '€' }]);
});

test('decode turns CR LF into LF and is encode undone for every example', () => {
  for (const { name, bytes } of examples()) {
    const text = kc.decode(bytes);
    assert.ok(!text.includes('\r'), name);
    assert.deepEqual(kc.encode(text).bytes, new Uint8Array(bytes), name);
  }
  assert.equal(kc.decode(new Uint8Array([0x86, 0x0d, 0x0a, 0x0d, 0x41])), 'ą\n\rA');
});

test('the glyphs are the screen set: 256 single characters', () => {
  assert.equal(kc.glyphs.length, 256);
  for (const glyph of kc.glyphs) assert.equal([...glyph].length, 1);
  assert.deepEqual([kc.glyphs[0x41], kc.glyphs[0xc4], kc.glyphs[0x9e], kc.glyphs[0x01]], ['A', '─', 'ś', '☺']);
});
