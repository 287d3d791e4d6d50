" Kolcan sources. kc needs CR LF line ends, so the file is written with them
" whatever it had. vim knows no Mazowia code page, so a source is read as
" latin1, one character per byte, whatever 'fileencodings' holds: every byte
" is written back as it was read (another encoding could fail to read some
" bytes, or change them). vim shows the Polish letters as other characters
" and cannot type them: edit a UTF-8 copy (kodmik and iconv), or use kcedit.
autocmd BufReadPre *.kci,*.KCI let s:encodings = &fileencodings | set fileencodings=latin1
autocmd BufReadPost *.kci,*.KCI let &fileencodings = s:encodings
autocmd BufNewFile *.kci,*.KCI setlocal fileencoding=latin1
autocmd BufRead,BufNewFile *.kci,*.KCI setfiletype kolcan | setlocal fileformat=dos
