// The screen's keyboard and mouse: keys typed there go to the running
// program as BIOS codes, clicks to its mouse driver. Ctrl+] (or Esc when
// nothing runs) leaves the screen, so Tab is not swallowed.
import { biosKeyCode } from './bios-keys.js';

const enterKey = 0x1c0d;

// target: { live(), key(code), mouse(x, y, buttons), toCodePage(char), mousePosition(event), leave() }
export function attachScreenInput(element, target) {
  element.addEventListener('keydown', (event) => {
    const leave = (event.ctrlKey && (event.key === ']' || event.code === 'BracketRight')) ||
      (event.key === 'Escape' && !target.live());
    if (leave) {
      event.preventDefault();
      target.leave();
      return;
    }
    if (!target.live()) return;
    const code = biosKeyCode(event, target.toCodePage);
    if (code === null) return;
    event.preventDefault();
    target.key(code);
  });

  // Text that comes without a key of its own (a composed letter, a paste)
  // is typed a character at a time; the element itself never changes.
  element.addEventListener('beforeinput', (event) => {
    event.preventDefault();
    if (!target.live()) return;
    const text = event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
    for (const char of text.replace(/\r\n?/g, '\n')) {
      const byte = char === '\n' ? enterKey : target.toCodePage(char);
      if (byte !== null) target.key(byte);
    }
  });
  // Typed text reaches an editable element only where it has a caret.
  element.addEventListener('focus', () => getSelection().collapse(element, 0));
  element.addEventListener('drop', (event) => event.preventDefault());

  const onMouse = (event) => {
    if (event.type === 'mousedown') element.focus();
    const position = target.mousePosition(event);
    if (position) target.mouse(position.x, position.y, event.buttons & 3);
  };
  for (const type of ['mousedown', 'mouseup', 'mousemove']) element.addEventListener(type, onMouse);
  element.addEventListener('contextmenu', (event) => event.preventDefault());
}
