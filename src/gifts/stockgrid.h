#pragma once
// The gift list of the stock query and the low-stock alert: name, unit,
// stock and points price, centred, with a highlighted footer "合计数量" and the
// sum of the stock shown, kept up to date whenever its query changes.

#include "kit/datagrid.h"

namespace gifts {

class StockFooter {
public:
    explicit StockFooter(kit::DataGrid& grid);
    ~StockFooter();
    StockFooter(const StockFooter&) = delete;
    StockFooter& operator=(const StockFooter&) = delete;

private:
    void refresh();

    kit::DataGrid& grid_;
    int listenerId_;
};

} // namespace gifts
