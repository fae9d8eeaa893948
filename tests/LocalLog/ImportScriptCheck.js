// Runs the sheet import script against a stand-in of the spreadsheet and
// Drive services and checks what it writes. Usage: node ImportScriptCheck.js <script> <csv>
'use strict';
const assert = require('assert');
const fs = require('fs');
const vm = require('vm');

const [scriptPath, csvPath] = process.argv.slice(2);
const csvText = fs.readFileSync(csvPath, 'utf8');

function iterator(items) {
  let i = 0;
  return { hasNext: () => i < items.length, next: () => items[i++] };
}

const written = { formats: [], values: null, cleared: 0, toasts: [] };
const sheet = {
  clearContents() { written.cleared++; },
  getRange(row, column, rows, columns) {
    assert.deepStrictEqual([row, column], [1, 1]);
    return {
      setNumberFormat(format) { written.formats.push([rows, columns, format]); },
      setValues(values) {
        assert.strictEqual(values.length, rows);
        values.forEach((v) => assert.strictEqual(v.length, columns));
        written.values = values;
      },
    };
  },
};
const csvFile = (name, text, updated) => ({
  getName: () => name,
  getLastUpdated: () => updated,
  getBlob: () => ({ getDataAsString: (charset) => { assert.strictEqual(charset, 'UTF-8'); return text; } }),
});
const folder = {
  getFiles: () => iterator([
    csvFile('Catatan.csv', 'x', new Date(2026, 3, 1)),
    csvFile('Lumio Duradu Divudoduv - Log Maret 2026.csv', 'Tanggal\r\n', new Date(2026, 2, 1)),
    csvFile('Lumio Duradu Divudoduv - Log Maret 2026.csv', csvText, new Date(2026, 2, 2)),
  ]),
};
const context = {
  SpreadsheetApp: {
    getActiveSpreadsheet: () => ({
      getId: () => 'SHEET',
      getSheetByName: () => null,
      insertSheet: (name) => { assert.strictEqual(name, 'Log Lumio'); return sheet; },
      toast: (message) => written.toasts.push(message),
    }),
    getUi: () => { throw new Error('no menu in a check'); },
  },
  DriveApp: { getFileById: (id) => { assert.strictEqual(id, 'SHEET'); return { getParents: () => iterator([folder]) }; } },
};
vm.createContext(context);
vm.runInContext(fs.readFileSync(scriptPath, 'utf8'), context, { filename: scriptPath });
const imported = vm.runInContext('imporLogLumio()', context);

// Arrays made inside the script's context compare by their JSON form.
const plain = (value) => JSON.parse(JSON.stringify(value));
const rows = plain(written.values);
assert.ok(Array.isArray(rows), 'nothing written');
assert.strictEqual(imported, rows.length - 1);
assert.deepStrictEqual(plain(written.formats), [[rows.length, 9, '@']]);
assert.deepStrictEqual(rows[0], ['Tanggal', 'Nama Platform', 'Sprint', 'Inisiatif', 'EPIC', 'Task', 'Log Aktivitas',
  'Bukti Log', 'File Bukti']);
// Every value that a sheet would read as a formula stays text.
for (const row of rows) {
  for (const cell of row) {
    assert.ok(!/^[=+\-@\t\r\n]/.test(cell), 'formula-like cell written raw: ' + JSON.stringify(cell));
  }
}
process.stdout.write(JSON.stringify(rows) + '\n');
