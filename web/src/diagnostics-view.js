// kc's errors and warnings: listed below the editor, underlined in it.
import { setDiagnostics } from '@codemirror/lint';
import { el } from './dom.js';
import { t } from './texts.js';

// The editor range of a diagnostic: from its column to the end of the word there.
function rangeOf(doc, { line, column }) {
  const number = Math.min(Math.max(line, 1), doc.lines);
  const text = doc.line(number);
  const from = text.from + Math.min(Math.max(column - 1, 0), text.length);
  const wordEnd = text.text.slice(from - text.from).search(/[\s,=]|$/);
  return { from, to: Math.max(from + wordEnd, Math.min(from + 1, text.to)) };
}

// The lint update for one file's state.
export function lintUpdate(state, diagnostics, file) {
  const mine = diagnostics.filter((diagnostic) => diagnostic.file === file);
  return setDiagnostics(state, mine.map((diagnostic) => ({
    ...rangeOf(state.doc, diagnostic),
    severity: diagnostic.severity,
    message: diagnostic.message,
    source: diagnostic.code ? `kc ${diagnostic.code}` : undefined,
  })));
}

// onPick(diagnostic): go to its place.
export function createDiagnosticsList(listElement, countElement, onPick) {
  return {
    show(diagnostics) {
      const errors = diagnostics.filter((diagnostic) => diagnostic.severity === 'error').length;
      countElement.textContent = diagnostics.length
        ? t('Errors: {0}, warnings: {1}', errors, diagnostics.length - errors)
        : t('No problems');
      listElement.replaceChildren(...diagnostics.map((diagnostic) => el('li', {
        class: diagnostic.severity,
        tabindex: '0',
        dataset: { file: diagnostic.file, line: diagnostic.line, column: diagnostic.column, severity: diagnostic.severity },
        onclick: () => onPick(diagnostic),
        onkeydown: (event) => event.key === 'Enter' && onPick(diagnostic),
      }, diagnostic.text)));
    },
  };
}
