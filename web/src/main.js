// The page's entry: the module starts loading at once, beside the editor.
import { loadKolcan } from './kolcan/index.js';
import { createPlayground } from './playground.js';
import { projectFromFragment } from './share.js';
import { translatePage } from './texts.js';
import './app.css';

const kcPromise = loadKolcan(new URL('kolcan.wasm', document.baseURI).href);

const starter = {
  main: 'PROGRAM.KCI',
  files: {
    'PROGRAM.KCI': [
      '* Ctrl+Enter runs the program, F7 steps through it',
      'ZMIENNA &N',
      'PISZL Liczę do pięciu:',
      ':DALEJ',
      'ZWIĘKSZ &N',
      'AL=&N',
      'PISZ8',
      'PISZL',
      'PORÓWNAJ &N, 5',
      '<SKOK :DALEJ',
      'KONIEC',
      '',
    ].join('\n'),
  },
};

translatePage(document);
const shared = location.hash ? await projectFromFragment(location.hash) : null;
createPlayground(kcPromise, shared ?? starter).focus();
document.body.dataset.ready = '1';
