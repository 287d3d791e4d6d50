// Registers and variables at the last stop, each marked when it changed
// since the stop before.
import { el, hex } from './dom.js';
import { t } from './texts.js';

const registerOrder = ['AX', 'BX', 'CX', 'DX', 'SI', 'DI', 'BP', 'SP', 'CS', 'DS', 'ES', 'SS', 'IP', 'FLAGS'];
// FLAGS bits shown by letter: carry, zero, sign, overflow, direction, interrupt.
const flagBits = [['C', 0], ['Z', 6], ['S', 7], ['O', 11], ['D', 10], ['I', 9]];

// A byte or word as its number, in decimal and hexadecimal; a string as its text.
function variableText({ value, size }) {
  if (typeof value === 'number') return `${value} (${hex(value, size === 1 ? 2 : 4)}h)`;
  return JSON.stringify(String(value));
}

export function createDebugView(registersElement, variablesElement) {
  let lastRegisters = null;
  let lastVariables = new Map();

  function showRegisters(registers) {
    const rows = registerOrder.map((name) => {
      const value = registers[name] ?? 0;
      const changed = lastRegisters !== null && lastRegisters[name] !== value;
      const flags = name === 'FLAGS'
        ? ' ' + flagBits.map(([letter, bit]) => (value >> bit) & 1 ? letter : '-').join('')
        : '';
      return el('div', { class: 'register', dataset: { register: name, changed: changed ? '1' : undefined } },
        el('dt', {}, name), el('dd', {}, hex(value, 4) + flags));
    });
    registersElement.replaceChildren(el('dl', {}, ...rows));
    lastRegisters = registers;
  }

  function showVariables(variables) {
    const rows = variables.map((variable) => {
      const text = variableText(variable);
      const changed = lastVariables.has(variable.name) && lastVariables.get(variable.name) !== text;
      return el('tr', { dataset: { variable: variable.name, changed: changed ? '1' : undefined } },
        el('th', { scope: 'row' }, variable.name), el('td', {}, hex(variable.address, 4)), el('td', {}, text));
    });
    variablesElement.replaceChildren(rows.length
      ? el('table', {}, el('thead', {}, el('tr', {}, el('th', {}, t('Name')), el('th', {}, t('Address')), el('th', {}, t('Value')))),
        el('tbody', {}, ...rows))
      : el('p', { class: 'empty' }, t('No variables.')));
    lastVariables = new Map(variables.map((variable) => [variable.name, variableText(variable)]));
  }

  return {
    show(run) {
      showRegisters(run.registers());
      showVariables(run.variables());
    },
    // A new run: nothing counts as changed at its first stop.
    reset() {
      lastRegisters = null;
      lastVariables = new Map();
      registersElement.replaceChildren();
      variablesElement.replaceChildren();
    },
  };
}
