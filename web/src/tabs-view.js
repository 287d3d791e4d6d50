// The tabs: one per file of the project, the main file first; include
// files can be added, and the shown one closed.
import { el } from './dom.js';
import { t } from './texts.js';

// hooks: { onShow(name), onAdd(name: may be empty; the tabs are drawn again), onClose(name) }
export function createTabsView(element, hooks) {
  let adding = false;

  function addForm() {
    const input = el('input', {
      type: 'text', class: 'new-tab', placeholder: 'NAME.KCI', 'aria-label': t('Name of the new include file'),
      spellcheck: 'false', maxlength: '12',
    });
    const finish = (name) => {
      adding = false;
      hooks.onAdd(name.trim());
    };
    input.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') finish(input.value);
      if (event.key === 'Escape') finish('');
    });
    input.addEventListener('blur', () => adding && finish(input.value));
    return input;
  }

  const view = {
    render(names, active, main) {
      const tabs = names.map((name) => el('button', {
        type: 'button', role: 'tab', class: 'tab', dataset: { file: name }, 'aria-selected': String(name === active),
        'aria-controls': 'editor', onclick: () => hooks.onShow(name),
      }, name));
      const close = active === main ? null : el('button', {
        type: 'button', class: 'tab-close', 'aria-label': t('Close {0}', active), title: t('Close {0}', active),
        onclick: () => hooks.onClose(active),
      }, '×');
      const add = adding ? addForm() : el('button', {
        type: 'button', class: 'tab-add', 'aria-label': t('Add an include file'), title: t('Add an include file'),
        onclick: () => {
          adding = true;
          view.render(names, active, main);
          element.querySelector('.new-tab').focus();
        },
      }, '+');
      const list = el('div', { class: 'tab-list', role: 'tablist', 'aria-label': t('Files of the program') }, ...tabs);
      element.replaceChildren(...[list, close, add].filter(Boolean));
    },
  };
  return view;
}
