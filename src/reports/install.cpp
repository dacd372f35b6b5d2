#include "reports/install.h"

namespace reports {

void install(app::Program& program, Tshengri::Today today) {
    program.mainWindow().registerWindow(QStringLiteral("Tshengri"), [&program, today](const QString&) {
        return std::make_unique<Tshengri>(program.shell(), program.DM1(), program.home(), today);
    });
}

}  // namespace reports
