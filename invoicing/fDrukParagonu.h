#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// "Drukowanie paragonu": the progress of one receipt. Shown for the first time it runs the work
// once; an error escaping from it is told ("Wystąpił błąd" and its message); then the text says the
// printing is over and OK closes it.
class TfrmDrukParagonu : public QDialog {
    Q_OBJECT

public:
    explicit TfrmDrukParagonu(std::function<void()> APraca, QWidget* parent = nullptr);
    ~TfrmDrukParagonu() override;

    QLabel* Tekst() const { return m_tekst; }
    QPushButton* OK() const { return m_ok; }
    // The work, as the first showing runs it.
    void Drukuj();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<void()> m_praca;
    bool m_wykonano = false;
    QLabel* m_tekst = nullptr;
    QPushButton* m_ok = nullptr;
};
