/**
 * Impor Log Lumio
 *
 * Reads the month's log CSV that Lumio writes into this report folder
 * ("Lumio Duradu Divudoduv - Log <Bulan> <Tahun>.csv") and writes its rows
 * into the sheet "Log Lumio" of this spreadsheet. Every cell is written as
 * plain text: a value that begins with "=", "+", "-", "@", a tab or a line
 * break never becomes a formula.
 *
 * Paste this script into Extensions > Apps Script of the month's report
 * spreadsheet, save, reload the spreadsheet and choose Lumio > Impor Log.
 */

var LUMIO_CSV_PREFIX = 'Lumio Duradu Divudoduv - Log ';
var LUMIO_SHEET_NAME = 'Log Lumio';
var LUMIO_HEADER = ['Tanggal', 'Nama Platform', 'Sprint', 'Inisiatif', 'EPIC', 'Task', 'Log Aktivitas',
  'Bukti Log', 'File Bukti'];

function onOpen() {
  SpreadsheetApp.getUi().createMenu('Lumio').addItem('Impor Log', 'imporLogLumio').addToUi();
}

function imporLogLumio() {
  var spreadsheet = SpreadsheetApp.getActiveSpreadsheet();
  var csvFile = lumioFindCsv_(DriveApp.getFileById(spreadsheet.getId()).getParents());
  if (!csvFile) {
    spreadsheet.toast('File CSV Lumio tidak ditemukan di folder spreadsheet ini.', 'Impor Log Lumio');
    return 0;
  }
  var rows = lumioParseCsv_(csvFile.getBlob().getDataAsString('UTF-8'));
  if (rows.length === 0 || rows[0].join(',') !== LUMIO_HEADER.join(',')) {
    spreadsheet.toast('Format CSV tidak dikenali: ' + csvFile.getName(), 'Impor Log Lumio');
    return 0;
  }
  var sheet = spreadsheet.getSheetByName(LUMIO_SHEET_NAME) || spreadsheet.insertSheet(LUMIO_SHEET_NAME);
  sheet.clearContents();
  var values = rows.map(function (row) {
    var cells = [];
    for (var i = 0; i < LUMIO_HEADER.length; i++) {
      cells.push(lumioAsText_(i < row.length ? row[i] : ''));
    }
    return cells;
  });
  var range = sheet.getRange(1, 1, values.length, LUMIO_HEADER.length);
  range.setNumberFormat('@');
  range.setValues(values);
  spreadsheet.toast((values.length - 1) + ' baris diimpor dari ' + csvFile.getName(), 'Impor Log Lumio');
  return values.length - 1;
}

// The newest Lumio CSV among the spreadsheet's folders.
function lumioFindCsv_(folders) {
  var newest = null;
  while (folders.hasNext()) {
    var files = folders.next().getFiles();
    while (files.hasNext()) {
      var file = files.next();
      var name = file.getName();
      if (name.indexOf(LUMIO_CSV_PREFIX) !== 0 || name.slice(-4) !== '.csv') {
        continue;
      }
      if (!newest || file.getLastUpdated() > newest.getLastUpdated()) {
        newest = file;
      }
    }
  }
  return newest;
}

// Quoted fields with doubled quotes inside; commas and line breaks inside
// quotes belong to the field; lines end in CR LF (a lone LF is accepted).
function lumioParseCsv_(text) {
  var rows = [];
  var row = [];
  var field = '';
  var quoted = false;
  for (var i = 0; i < text.length; i++) {
    var c = text.charAt(i);
    if (quoted) {
      if (c === '"') {
        if (text.charAt(i + 1) === '"') {
          field += '"';
          i++;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
    } else if (c === '"') {
      quoted = true;
    } else if (c === ',') {
      row.push(field);
      field = '';
    } else if (c === '\n' || c === '\r') {
      if (c === '\r' && text.charAt(i + 1) === '\n') {
        i++;
      }
      row.push(field);
      rows.push(row);
      row = [];
      field = '';
    } else {
      field += c;
    }
  }
  if (field !== '' || row.length > 0) {
    row.push(field);
    rows.push(row);
  }
  return rows;
}

// The sheet reads a leading apostrophe as "this is text" and does not show it.
function lumioAsText_(value) {
  return /^[=+\-@\t\r\n]/.test(value) ? "'" + value : value;
}

if (typeof module !== 'undefined') {
  module.exports = { imporLogLumio: imporLogLumio, lumioParseCsv_: lumioParseCsv_, lumioAsText_: lumioAsText_ };
}
