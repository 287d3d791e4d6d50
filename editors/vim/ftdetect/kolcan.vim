" Kolcan sources. kc needs CR LF line ends, so the file is written with them
" whatever it had. vim knows no Mazowia code page: it shows the Polish
" letters of a source as other characters but writes their bytes back
" unchanged; type Polish letters in kcedit, or convert with kodmik.
autocmd BufRead,BufNewFile *.kci,*.KCI setfiletype kolcan | setlocal fileformat=dos
