// The example programs menu: examples/index.json lists the .KCI files,
// which are Mazowia bytes decoded for the editor.
import { el } from './dom.js';
import { t } from './texts.js';

// An entry is a file name, or an object naming its file and maybe a title.
const entryOf = (entry) =>
  typeof entry === 'string' ? { file: entry, title: entry } : { file: entry.file ?? entry.name, title: entry.title ?? entry.file ?? entry.name };

// onPick({ main, files }) opens an example; onFailure(message) tells of one that did not load.
export async function loadExamples(select, kc, onPick, onFailure) {
  const response = await fetch('examples/index.json');
  if (!response.ok) throw new Error(`examples/index.json: ${response.status}`);
  const listed = await response.json();
  const entries = (Array.isArray(listed) ? listed : listed.examples ?? []).map(entryOf).filter((entry) => entry.file);
  select.replaceChildren(el('option', { value: '' }, t('Examples…')), ...entries.map((entry) => el('option', { value: entry.file }, entry.title)));
  select.disabled = false;
  select.addEventListener('change', async () => {
    const file = select.value;
    if (!file) return;
    const source = await fetch(`examples/${encodeURIComponent(file)}`).catch(() => null);
    if (!source?.ok) return onFailure(t('The example {0} could not be loaded', file));
    onPick({ main: file, files: { [file]: kc.decode(new Uint8Array(await source.arrayBuffer())) } });
  });
}
