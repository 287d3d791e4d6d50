" kc as vim's compiler: ":compiler kc", then ":make" compiles the current
" file and jumps to the first error or warning. kc writes each of them once
" more on standard error as FILE:LINE:COLUMN: blad N: TEXT (an error) or
" FILE:LINE:COLUMN: uwaga: TEXT (a warning); an error about a whole file has
" no line. The #WSTAW lines that led to an include file stay in the list as
" text, not as places, so the jump goes to the error itself. What kc prints
" on standard output (banner, sizes, "Blad: ") is left out: standard error
" says it all.
if exists("current_compiler")
  finish
endif
let current_compiler = "kc"

if exists(":CompilerSet") != 2
  command -nargs=* CompilerSet setlocal <args>
endif

let s:cpo_save = &cpo
set cpo&vim

CompilerSet makeprg=kc\ %:S
CompilerSet errorformat=%E%f:%l:%c:\ blad\ %n:\ %m,
      \%W%f:%l:%c:\ uwaga:\ %m,
      \%E%f:\ blad\ %n:\ %m,
      \%W%f:\ uwaga:\ %m,
      \%+G%.%#:\ w\ pliku\ wstawionym\ stad,
      \%+Gpominieto\ dalsze\ %.%#,
      \%+Guwaga:\ pominieto\ dalsze\ ostrzezenia:\ %.%#,
      \%-G%.%#

let &cpo = s:cpo_save
unlet s:cpo_save
