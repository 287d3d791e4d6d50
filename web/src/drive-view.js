// The DOS drive: the files the program sees, kept from run to run. Files
// can be added from the computer, viewed as text and saved.
import { el } from './dom.js';
import { dosName } from './project.js';
import { t } from './texts.js';

const sameBytes = (a, b) => a !== undefined && a.length === b.length && a.every((byte, at) => byte === b[at]);

export function createDriveView(listElement, viewerElement, decode) {
  let files = {};
  let viewing = '';

  function showFile(name) {
    viewing = name;
    const bytes = files[name];
    if (!bytes) return viewerElement.replaceChildren();
    viewerElement.replaceChildren(
      el('div', { class: 'viewer-title' }, name),
      el('pre', { tabindex: '0', 'aria-label': t('Contents of {0}', name) }, decode(bytes)),
    );
  }

  function render() {
    const names = Object.keys(files).sort();
    listElement.replaceChildren(...(names.length
      ? names.map((name) => el('li', { dataset: { file: name } },
        el('button', { type: 'button', class: 'link', onclick: () => showFile(name), 'aria-label': t('View {0}', name) }, name),
        el('span', { class: 'size' }, `${files[name].length} B`)))
      : [el('li', { class: 'empty' }, t('The drive is empty.'))]));
    showFile(names.includes(viewing) ? viewing : '');
  }

  render();
  return {
    get files() {
      return files;
    },
    set(next) {
      const unchanged = Object.keys(next).length === Object.keys(files).length &&
        Object.entries(next).every(([name, bytes]) => sameBytes(files[name], bytes));
      files = next;
      if (!unchanged) render();
    },
    async addFromComputer(fileList) {
      for (const file of fileList) files = { ...files, [dosName(file.name)]: new Uint8Array(await file.arrayBuffer()) };
      render();
    },
    clear() {
      files = {};
      render();
    },
  };
}
