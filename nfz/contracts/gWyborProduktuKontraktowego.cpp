#include "nfz/contracts/gWyborProduktuKontraktowego.h"

#include "ui/actions/KvnAction.h"

#include <QListWidget>
#include <QVBoxLayout>

TdlgWyborProduktuKontraktowego::TdlgWyborProduktuKontraktowego(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Wybór produktu kontraktowego"));
    m_wykaz = new QListWidget(this);
    m_wykaz->setObjectName(QStringLiteral("Wykaz"));
    DataLayout()->addWidget(m_wykaz, 1);
    acnOK()->SetActionStates(QStringLiteral("[FORM]\nWYBRANO\n"));
    ActionList()->OnKvnTestForm = [this] {
        SetFormState(QStringLiteral("WYBRANO"), m_wykaz->currentRow() >= 0);
    };
    connect(m_wykaz, &QListWidget::currentRowChanged, this,
            [this] { ActionList()->UpdateFormState(true, true); });
    resize(520, 360);
}

void TdlgWyborProduktuKontraktowego::Install() {
    TdlgDialogs::Install();
    m_wykaz->clear();
    m_klucze.clear();
    const QStringList linie =
        Kontekst<TKontekstWyboruProduktuKontraktowego>().Lista.split(u'\n', Qt::SkipEmptyParts);
    for (QString linia : linie) {
        linia.remove(u'\r');
        const qsizetype rowna = linia.indexOf(u'=');
        m_klucze << (rowna < 0 ? linia : linia.left(rowna)).trimmed();
        m_wykaz->addItem(rowna < 0 ? QString() : linia.mid(rowna + 1));
    }
    m_wykaz->setCurrentRow(-1);
    ActionList()->UpdateFormState(true, true);
}

void TdlgWyborProduktuKontraktowego::OkExecute() {
    const int wiersz = m_wykaz->currentRow();
    bool liczba = false;
    const int klucz = wiersz >= 0 && wiersz < m_klucze.size() ? m_klucze.at(wiersz).toInt(&liczba) : 0;
    WybranyProduktKontraktowy = liczba ? klucz : 0;
    TdlgDialogs::OkExecute();
}

int WybierzProduktKontraktowy(const QString& ALista) {
    WybranyProduktKontraktowy = 0;
    QPointer<TdlgWyborProduktuKontraktowego> dialog;
    return ExecuteDialog(dialog, TKontekstWyboruProduktuKontraktowego{ALista}, true)
               ? WybranyProduktKontraktowy
               : 0;
}
