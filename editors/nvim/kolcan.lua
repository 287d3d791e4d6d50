-- Kolcan sources in Neovim: *.kci files get the filetype "kolcan" and the
-- language server kcls (diagnostics as you type, hover, completion, go to
-- definition, references, symbols). Load it from init.lua with
--   dofile('/path/to/kolcan.lua')
-- or copy it there. vim.g.kcls_command (a list) names another server
-- command than { 'kcls' }. Neovim 0.7 and later.

local group = vim.api.nvim_create_augroup('kolcan', { clear = true })

-- kc wants CR LF, so a source is written with it whatever it had.
vim.api.nvim_create_autocmd({ 'BufRead', 'BufNewFile' }, {
  group = group,
  pattern = { '*.kci', '*.KCI' },
  callback = function()
    vim.bo.filetype = 'kolcan'
    vim.bo.fileformat = 'dos'
  end,
})

-- In the buffers the server serves: completion with Ctrl-X Ctrl-O, and keys
-- for hover, definition and references. From 0.11 on Neovim's own gr...
-- keys stand for the references, and a gr of ours would make them wait.
local function onAttach(_, buffer)
  vim.bo[buffer].omnifunc = 'v:lua.vim.lsp.omnifunc'
  vim.keymap.set('n', 'K', vim.lsp.buf.hover, { buffer = buffer })
  vim.keymap.set('n', 'gd', vim.lsp.buf.definition, { buffer = buffer })
  if vim.fn.has('nvim-0.11') == 0 then vim.keymap.set('n', 'gr', vim.lsp.buf.references, { buffer = buffer }) end
end

-- One server per directory, where a program and its include files lie.
local function configFor(buffer)
  return {
    name = 'kcls',
    cmd = vim.g.kcls_command or { 'kcls' },
    root_dir = vim.fn.fnamemodify(vim.api.nvim_buf_get_name(buffer), ':p:h'),
    on_attach = onAttach,
  }
end

-- Neovim 0.7 has no vim.lsp.start: its clients are kept by directory here.
local clients = {}
local function startOn07(buffer, config)
  local id = clients[config.root_dir]
  if not (id and vim.lsp.get_client_by_id(id)) then
    id = vim.lsp.start_client(config)
    clients[config.root_dir] = id
  end
  if id then vim.lsp.buf_attach_client(buffer, id) end
end

vim.api.nvim_create_autocmd('FileType', {
  group = group,
  pattern = 'kolcan',
  callback = function(event)
    local config = configFor(event.buf)
    if vim.lsp.start then
      vim.lsp.start(config, { bufnr = event.buf })
    else
      startOn07(event.buf, config)
    end
  end,
})
