#pragma once
// The receipt settings dialog: the shop name, the main window's scrolling
// caption and background picture, and how receipts are printed (paper
// width, tail text, preview, copies, on or off), all kept in the settings
// file. Made for one use from the main window's menu and destroyed after.

#include "app/tmain.h"
#include "kit/controls.h"
#include "kit/form.h"
#include "kit/layout.h"

#include <QString>

namespace points {

class Tdayinshezhi : public kit::Form {
public:
    Tdayinshezhi(kit::Shell& shell, QString home, app::TMAIN& main);

    kit::Edit shopName;                 // 店铺名称
    kit::Edit slogan;                   // 滚动字幕 (广告语), up to 250 characters
    kit::Edit backgroundPath;           // 背景图片
    kit::Button chooseBackgroundButton; // "..." chooses the background picture
    kit::RadioGroup paperWidth;         // paper width: 58, 76, 120, 241 mm
    kit::Edit receiptTail;              // 小票尾, up to 250 characters
    kit::RadioGroup previewChoice;      // 0 = 预览后打印, 1 = 不预览直接打印
    kit::Edit copies;                   // copies (份数)
    kit::CheckBox printReceipts;        // 打印小票
    kit::Button saveButton;             // 保存
    kit::Button testPrintButton;        // 小票打印测试
    kit::Button exitButton;             // 退出
    kit::GroupBox helpGroup;            // 说明
    kit::Edit helpText;                 // the help text, read-only

    static constexpr int kMaxTextLength = 250;

private:
    void load();
    void save();
    void chooseBackground();
    void testPrint();
    void refuse(const QString& text, kit::Edit& field);

    QString home_;
    app::TMAIN& main_;
};

} // namespace points
