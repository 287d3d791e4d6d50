" Vim syntax file for Kolcan sources (.kci)
if exists("b:current_syntax")
  finish
endif

syntax case ignore

syntax keyword kolcanDeclaration ZMIENNA STALA PROCEDURA
syntax keyword kolcanFlow KONIEC NIC SKOK
syntax match kolcanFlow "\%(&\|<>\|<&\|>&\|<\|>\)SKOK\>"
syntax keyword kolcanStatement ZWIEKSZ ZMNIEJSZ POROWNAJ LADUJ USTAW
syntax keyword kolcanStatement PISZ PISZL PISZ8 CZYTAJ KLAWISZ
syntax keyword kolcanStatement CZYSC POZYCJA TRYB PUNKT PISZZNAK
syntax keyword kolcanStatement POKAZMYSZ UKRYJMYSZ STANPRZYCISKOW
syntax keyword kolcanStatement TWORZPLIK OTWORZ ZAMKNIJ USUNPLIK ZMIENNAZWE
syntax keyword kolcanStatement TWORZKATALOG USUNKATALOG ZMIENKATALOG
syntax keyword kolcanStatement PRZERWANIE DOPORTU ZPORTU CZEKAJ LOSOWA8 LOSOWA16
" The keywords spelt with Polish letters, as a source stores them: vim reads
" the Mazowia bytes as latin1 characters, which are no keyword characters, so
" each word is a match standing alone between blanks. In the words below a
" capital in brackets stands for the Polish letter made from it, matched as its
" two Mazowia bytes, upper and lower case; the script itself stays ASCII,
" whatever the 'encoding'.
let s:mazowia = {'E': '[\u0090\u0091]', 'L': '[\u009c\u0092]', 'N': '[\u00a5\u00a4]', 'O': '[\u00a3\u00a2]',
      \ 'S': '[\u0098\u009e]', 'C': '[\u0095\u008d]', 'Z': '[\u00a1\u00a7]'}
function! s:PolishKeyword(group, word)
  let pattern = substitute(a:word, '\[\(\a\)\]', '\=s:mazowia[submatch(1)]', 'g')
  execute 'syntax match' a:group '"\%(^\|\s\)\@<=' . pattern . '\%(\s\|$\)\@="'
endfunction
call s:PolishKeyword('kolcanDeclaration', 'STA[L]A')
for s:word in ['ZWI[E]KSZ', 'POR[O]WNAJ', '[L]ADUJ', 'CZY[S][C]', 'POKA[Z]MYSZ', 'STANPRZYCISK[O]W', 'TW[O]RZPLIK',
      \ 'OTW[O]RZ', 'USU[N]PLIK', 'ZMIE[N]NAZW[E]', 'TW[O]RZKATALOG', 'USU[N]KATALOG', 'ZMIE[N]KATALOG']
  call s:PolishKeyword('kolcanStatement', s:word)
endfor
unlet s:word
syntax keyword kolcanSize BAJT SLOWO contained
syntax match kolcanSizeWord "\<\%(LADUJ\|USTAW\) \%(BAJT\|SLOWO\)$" contains=kolcanStatement,kolcanSize
syntax match kolcanFlag "\%(^\|\s\)\zs[IDC][-+]\ze\%(\s\|$\)"
syntax keyword kolcanRegister AL AH AX BL BH BX CL CH CX DL DH DX SI DI
syntax match kolcanDirective "^\s*#\S*"
syntax match kolcanLabel ":[^ \t#*=]\+"
syntax match kolcanVariable "[%&$][^ \t,=]\+"
syntax match kolcanCall "\<\S\+()"
syntax match kolcanNumber "\<[-+]\=\d\+\>"
syntax match kolcanNumber "[-+]\=\$\x\+\>"
syntax match kolcanHandle "#\d\+"
" A remark starts a line, or follows a statement that reads nothing more of
" its line (or a label); elsewhere a * belongs to the statement's text. A *
" with nothing after it swallows the next line too (kc takes the line end
" for the remark's first character and reads on to the next one), and which
" lines are swallowed depends on every line before, so syncing starts at the
" top.
let s:afterStatement = '\%(\%(\<\%(NIC\|KLAWISZ\|DOPORTU\|ZPORTU\|LOSOWA8\|LOSOWA16\|POKAZMYSZ\|UKRYJMYSZ\)'
      \ . '\|\%(^\|\s\)[IDC][-+]\|:[^ \t#*=]\+\)\s\+\)\@<='
for s:start in ['^\s*', s:afterStatement]
  execute 'syntax match kolcanComment "' . s:start . '\*.\+$"'
  execute 'syntax region kolcanComment start="' . s:start . '\*$" end="^.*$"'
endfor
unlet s:start s:afterStatement
syntax sync fromstart

highlight default link kolcanDeclaration Type
highlight default link kolcanFlow Statement
highlight default link kolcanStatement Function
highlight default link kolcanSize Constant
highlight default link kolcanFlag Special
highlight default link kolcanRegister Identifier
highlight default link kolcanDirective PreProc
highlight default link kolcanLabel Label
highlight default link kolcanVariable Identifier
highlight default link kolcanCall Function
highlight default link kolcanNumber Number
highlight default link kolcanHandle Constant
highlight default link kolcanComment Comment

let b:current_syntax = "kolcan"
