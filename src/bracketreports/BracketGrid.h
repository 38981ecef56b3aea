#pragma once

#include <QString>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "bracketreports/BracketPage.h"

namespace kv {

class Interface;
struct Pool;

// The rows of the HTML bracket grid. The page frame's header has opened the grid table with its
// round headings (from the page's BracketPageHeader); the cells arrive as the loaders made them
// (markup, team names escaped); region names are escaped here.
//
// Per page: WriteBracketRows2A, WriteBracketRows2B and, one-sided, WriteBracketRows3S; the frame's
// footer closes the grid table. A failing writer shows its message and answers false; the rows
// written stay in the page.
class BracketHtml {
public:
    BracketHtml(const Pool& pool, const BracketPage& page, const BracketRunInfo& info, Interface& iface);

    std::function<void(const QString& line)> writeLine;

    bool WriteBracketRows2A();
    bool WriteBracketRows2B();
    bool WriteBracketRows3S();

    void WriteChampionCell(const QString& word);
    void WriteRegionNameDown(const QString& name);
    QString CenterRegionName(const QString& name) const;
    int LongestRegionNameLength() const;

private:
    void Line(const QString& text) const;
    bool OneSided() const;
    QString CellBody(int game) const;
    QString OpeningRowHeight(int game) const;
    void GameCell(int game, const QString& parity, const QString& span) const;
    void PairCell(int region, int row);
    void LeftCells(int region, int row);
    void RightCells(int region, int row);
    void RegionColumn(int region);
    bool RowWritten(int region, int row) const;
    void BlockRows(int left, int right, int fromRow);
    bool Guard(const QString& sentence, const std::function<void()>& body);

    const Pool& pool_;
    const BracketPage& page_;
    const BracketRunInfo& info_;
    Interface& iface_;
    bool failed_ = false;
};

}  // namespace kv
