// The project: the main file and its include files, one editor state each.
// The shown tab's state lives in the view; the others wait here.

// DOS names: upper case, as kc and the examples write them.
export const dosName = (name) => name.trim().toUpperCase();

export function createProject(editor, onChange) {
  let main = '';
  let order = [];
  let active = '';
  const states = new Map();

  const stateOf = (name) => (name === active ? editor.view.state : states.get(name));
  const park = () => {
    if (active) states.set(active, editor.view.state);
  };

  const project = {
    get main() {
      return main;
    },
    get active() {
      return active;
    },
    get names() {
      return [...order];
    },
    has: (name) => order.includes(name),
    text: (name) => stateOf(name).doc.toString(),
    // { NAME: text } of every tab, the main file first.
    sources: () => Object.fromEntries(order.map((name) => [name, project.text(name)])),
    load({ main: mainName, files }) {
      states.clear();
      order = Object.keys(files).map(dosName);
      for (const [name, text] of Object.entries(files)) states.set(dosName(name), editor.newState(text));
      main = dosName(mainName);
      if (!states.has(main)) states.set(main, editor.newState(''));
      order = [main, ...order.filter((name) => name !== main)];
      active = '';
      project.show(main);
    },
    show(name) {
      if (name === active || !order.includes(name)) return;
      park();
      active = name;
      editor.view.setState(states.get(name));
      onChange();
    },
    add(name) {
      name = dosName(name);
      if (!name || order.includes(name)) return false;
      order.push(name);
      states.set(name, editor.newState(''));
      project.show(name);
      return true;
    },
    remove(name) {
      if (name === main || !order.includes(name)) return;
      if (name === active) project.show(main);
      order = order.filter((other) => other !== name);
      states.delete(name);
      onChange();
    },
    setText(name, text) {
      const state = stateOf(name);
      const change = { changes: { from: 0, to: state.doc.length, insert: text } };
      if (name === active) editor.view.dispatch(change);
      else states.set(name, state.update(change).state);
    },
    // Applies updateOf(state, name) -> a transaction's content (or null) to every tab.
    updateStates(updateOf) {
      for (const name of order) {
        const update = updateOf(stateOf(name), name);
        if (!update) continue;
        if (name === active) editor.view.dispatch(update);
        else states.set(name, states.get(name).update(update).state);
      }
    },
    stateOf,
  };
  return project;
}
