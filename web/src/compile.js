// One compile of the project: every tab as Mazowia bytes with CR LF, kc's
// result, and a warning at each character the code page lacks.
import { t } from './texts.js';

export function compileProject(kc, main, sources) {
  const files = {};
  const unmapped = [];
  for (const [name, text] of Object.entries(sources)) {
    const encoded = kc.encode(text);
    files[name] = encoded.bytes;
    for (const { line, column, char } of encoded.unmapped) {
      const message = t('"{0}" is not in the Mazowia code page', char);
      unmapped.push({ file: name, line, column, severity: 'warning', code: '', message, text: `${name}:${line}:${column}: ${t('warning')}: ${message}` });
    }
  }
  const result = kc.compile(main, files);
  return { result, files, diagnostics: [...result.diagnostics, ...unmapped] };
}
