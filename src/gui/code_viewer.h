#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "tariff/code_viewer_model.h"

class QFrame;
class QPushButton;
class QTableView;

namespace velmora {

class CodeViewerGrid;

/// The zones and codes viewer "Таблица зон и телефонных кодов" over its CodeViewerModel: a
/// read-only grid of the phone code table above a panel with "Выход". Modal.
class TForm12 : public QDialog {
    Q_OBJECT

public:
    /// The viewer over the phone code table's rows (cp1251).
    explicit TForm12(std::vector<TnCodes> codes, QWidget* parent = nullptr);
    ~TForm12() override;

    /// Escape and the close box end the viewer as "Выход" does.
    void reject() override;

private:
    void forward(const std::function<void()>& event);
    void mirror();

    CodeViewerModel m_model;
    CodeViewerGrid* m_grid = nullptr;
    QTableView* DBGrid1 = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;
};

}  // namespace velmora
