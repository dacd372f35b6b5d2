#pragma once
// Qt's own texts (file dialogs, the find dialog, standard buttons, the print
// dialog, calendar names) in Chinese.

namespace ui {

// Loads Qt's Chinese translations from the folder Qt keeps them in and makes
// Chinese (China) the default locale. Call once, after the QApplication
// exists. Returns false when the translations are not installed (Qt's texts
// then stay English).
bool installChineseTranslations();

// A machine without a language of its own (no LANG, or C/POSIX) gets
// Chinese for what Qt takes from the system's locale (the dates and sizes in
// file dialogs) when the C library has the Chinese locale; otherwise it
// keeps (or, with plain C, gets) a UTF-8 locale the C library has. Call
// before the QApplication exists.
void preferChineseWhenNoLanguageIsSet();

} // namespace ui
