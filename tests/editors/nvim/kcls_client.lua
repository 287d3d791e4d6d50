-- Neovim as a client of kcls, through editors/nvim/kolcan.lua: the
-- diagnostics of a source with an error are kc's, hover answers on a
-- statement word and a variable, and go to definition jumps into an
-- include file. Run by kcls_client_test.sh in the folder of the sources,
-- which sets KCLS, KOLCAN_LUA, KC_DIAGNOSTICS and VARIABLE_ADDRESS.
local failures = {}
local function check(ok, what)
  if not ok then table.insert(failures, what) end
end

local function waitFor(what, condition)
  if not vim.wait(10000, condition, 20) then error('timed out waiting for ' .. what) end
end

-- kc's standard error, "FILE:LINE:COLUMN: TEXT", line and column from 0.
local function kcDiagnostics()
  local expected = {}
  for line in io.lines(vim.env.KC_DIAGNOSTICS) do
    local row, column, text = line:match('^[^:]+:(%d+):(%d+): (.*)$')
    if row then table.insert(expected, { row = row - 1, column = column - 1, text = text }) end
  end
  return expected
end

-- A diagnostic as kc writes it after its place.
local function kcTextOf(diagnostic)
  if diagnostic.severity == vim.diagnostic.severity.ERROR then
    return 'blad ' .. tostring(diagnostic.code) .. ': ' .. diagnostic.message
  end
  return 'uwaga: ' .. diagnostic.message
end

-- kc counts columns in Mazowia bytes, one to a letter; the buffer holds
-- UTF-8, so a column is compared as characters.
local function characterColumn(buffer, row, byteColumn)
  local line = vim.api.nvim_buf_get_lines(buffer, row, row + 1, false)[1] or ''
  return vim.str_utfindex(line, byteColumn)
end

local function checkDiagnostics()
  vim.cmd('edit BLAD.KCI')
  local buffer = vim.api.nvim_get_current_buf()
  local expected = kcDiagnostics()
  waitFor('the diagnostics of BLAD.KCI', function() return #vim.diagnostic.get(buffer) >= #expected end)
  local got = vim.diagnostic.get(buffer)
  table.sort(got, function(a, b) return a.lnum < b.lnum end)
  check(#got == #expected, ('%d diagnostics, kc writes %d'):format(#got, #expected))
  for i, want in ipairs(expected) do
    local d = got[i] or { lnum = -1, col = 0, message = '(none)' }
    local column = d.lnum >= 0 and characterColumn(buffer, d.lnum, d.col) or -1
    check(d.lnum == want.row and column == want.column,
      ('diagnostic %d at %d:%d, kc says %d:%d'):format(i, d.lnum, column, want.row, want.column))
    check(kcTextOf(d) == want.text, ('diagnostic %d "%s", kc says "%s"'):format(i, kcTextOf(d), want.text))
  end
end

local function hoverText(buffer, row, column)
  local params = {
    textDocument = vim.lsp.util.make_text_document_params(buffer),
    position = { line = row, character = column },
  }
  local text = ''
  waitFor(('a hover at %d:%d'):format(row, column), function()
    for _, reply in pairs(vim.lsp.buf_request_sync(buffer, 'textDocument/hover', params, 2000) or {}) do
      if reply.result then
        text = table.concat(vim.lsp.util.convert_input_to_markdown_lines(reply.result.contents), '\n')
      end
    end
    return text ~= ''
  end)
  return text
end

local function contains(text, part)
  return text:find(part, 1, true) ~= nil
end

-- MAIN.KCI: "ZMIENNA %LICZNIK", "%LICZNIK=5", "ZWIEKSZ %LICZNIK, 2", "SKOK :DALEJ", ...
local function checkHover(buffer)
  local word = hoverText(buffer, 2, 3)
  check(contains(word, 'ZWIEKSZ target, amount') and contains(word, 'add and subtract'),
    'hover on ZWIEKSZ: ' .. word)
  local variable = hoverText(buffer, 2, 10)
  check(contains(variable, '%LICZNIK') and contains(variable, vim.env.VARIABLE_ADDRESS .. 'h'),
    'hover on %LICZNIK without its name and address: ' .. variable)
end

-- gd as kolcan.lua maps it: the jump is Neovim's own, on the server's answer.
local function checkDefinition()
  vim.api.nvim_win_set_cursor(0, { 4, 7 })
  vim.cmd('normal gd')
  waitFor('the jump to LIB.KCI', function() return vim.api.nvim_buf_get_name(0):match('LIB%.KCI$') ~= nil end)
  local cursor = vim.api.nvim_win_get_cursor(0)
  check(cursor[1] == 2 and cursor[2] == 0, ('definition of :DALEJ at %d:%d, not 2:0'):format(cursor[1], cursor[2]))
end

local function run()
  vim.g.kcls_command = { vim.env.KCLS }
  dofile(vim.env.KOLCAN_LUA)
  checkDiagnostics()
  vim.cmd('edit MAIN.KCI')
  local buffer = vim.api.nvim_get_current_buf()
  check(vim.bo.filetype == 'kolcan', 'MAIN.KCI has filetype ' .. vim.bo.filetype)
  waitFor('the server', function()
    local clients = vim.lsp.buf_get_clients(buffer)
    return next(clients) ~= nil and select(2, next(clients)).initialized
  end)
  checkHover(buffer)
  checkDefinition()
end

local ok, error = pcall(run)
if not ok then table.insert(failures, error) end
for _, failure in ipairs(failures) do io.stderr:write('FAIL: ', failure, '\n') end
vim.lsp.stop_client(vim.lsp.get_active_clients())
vim.cmd(#failures == 0 and 'qall!' or 'cquit 1')
