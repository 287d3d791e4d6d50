// A shared link keeps the whole project (every tab) in the URL fragment:
// JSON, deflate-raw compressed, base64url, so the page opens as it was
// without any server.

const fragmentPrefix = '#code=';

async function transform(bytes, stream) {
  const piped = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(piped).arrayBuffer());
}

function toBase64Url(bytes) {
  let binary = '';
  for (let at = 0; at < bytes.length; at += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

// project: { main, files: { NAME: text } } -> "#code=..."
export async function projectToFragment(project) {
  const json = new TextEncoder().encode(JSON.stringify({ main: project.main, files: project.files }));
  return fragmentPrefix + toBase64Url(await transform(json, new CompressionStream('deflate-raw')));
}

// The project a fragment holds, or null when it holds none or is damaged.
export async function projectFromFragment(fragment) {
  if (!fragment.startsWith(fragmentPrefix)) return null;
  try {
    const json = await transform(fromBase64Url(fragment.slice(fragmentPrefix.length)), new DecompressionStream('deflate-raw'));
    const project = JSON.parse(new TextDecoder().decode(json));
    const files = Object.entries(project.files ?? {}).filter(([, text]) => typeof text === 'string');
    if (!files.length) return null;
    const main = files.some(([name]) => name === project.main) ? project.main : files[0][0];
    return { main, files: Object.fromEntries(files) };
  } catch {
    return null;
  }
}
