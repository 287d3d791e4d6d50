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
syntax match kolcanComment "^\s*\*.*$"
" A remark after a statement that reads nothing more of its line (or after
" a label); elsewhere a * belongs to the statement's text.
syntax match kolcanComment "\%(\%(\<\%(NIC\|KLAWISZ\|DOPORTU\|ZPORTU\|LOSOWA8\|LOSOWA16\|POKAZMYSZ\|UKRYJMYSZ\)\|\%(^\|\s\)[IDC][-+]\|:[^ \t#*=]\+\)\s\+\)\@<=\*.*$"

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
