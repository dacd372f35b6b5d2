#pragma once
// Qt's own texts (file dialogs, the find dialog, standard buttons, the print
// dialog, calendar names) in Chinese.

namespace ui {

// Loads Qt's Chinese translations from the folder Qt keeps them in and makes
// Chinese (China) the default locale. Call once, after the QApplication
// exists. Returns false when the translations are not installed (Qt's texts
// then stay English).
bool installChineseTranslations();

}  // namespace ui
