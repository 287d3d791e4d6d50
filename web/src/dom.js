// A small helper for building elements: el('li', { class: 'x', dataset: {...} }, child, ...).
export function el(tag, props = {}, ...children) {
  const element = document.createElement(tag);
  for (const [key, value] of Object.entries(props)) {
    if (value === undefined || value === null || value === false) continue;
    if (key === 'dataset') {
      for (const [name, data] of Object.entries(value)) if (data !== undefined) element.dataset[name] = data;
    }
    else if (key === 'class') element.className = value;
    else if (key.startsWith('on')) element.addEventListener(key.slice(2), value);
    else element.setAttribute(key, value === true ? '' : value);
  }
  element.append(...children.filter((child) => child !== null && child !== undefined));
  return element;
}

export const hex = (value, digits) => value.toString(16).toUpperCase().padStart(digits, '0');
