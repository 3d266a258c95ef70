#include "registers/firms/sTestyVat.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/firms/dmFirmy.h"
#include "ui/actions/KvnAction.h"
#include "ui/dialogs/KvnLinePrinter.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/print/KvnPrinter.h"

#include <QMenu>

namespace {

constexpr int kLiniiNaStrone = 50;

} // namespace

QStringList ZawinietyWpis(const QString& tekst, int pierwsza, int wciecie, int dalsze) {
    QStringList linie = {tekst.left(pierwsza)};
    for (qsizetype i = pierwsza; i < tekst.size(); i += dalsze)
        linie << QString(wciecie, u' ') + tekst.mid(i, dalsze);
    return linie;
}

void DrukujLinie(QPagedPaintDevice& device, const QStringList& linie, int pointSize) {
    KvnLinePrinter printer(device, pointSize);
    int wydrukowane = 0;
    for (const QString& linia : linie) {
        if (wydrukowane > 1 && wydrukowane % kLiniiNaStrone == 0)
            printer.NewPage();
        printer.Line(linia);
        ++wydrukowane;
    }
}

TskTestyVat::TskTestyVat(QWidget* parent) : TkvnSeekForm(parent) {
    setWindowTitle(QStringLiteral("Historia sprawdzeń VAT"));
    TKvnDataSetProvider* provider = nullptr;
    m_testy = NowyZbiorRejestru(this, QStringLiteral("Testy_vat"), provider);
    DataSource->SetDataSet(m_testy);
    DataList->AddColumn(QStringLiteral("KIEDY"), QStringLiteral("Kiedy testowano"));
    DataList->AddColumn(QStringLiteral("STAN_NA"), QStringLiteral("Stan na dzień"));
    DataList->AddColumn(QStringLiteral("ODPOWIEDZ"), QStringLiteral("Odpowiedź"));
    actDrukuj = new TKvnAction(ActionList(), QStringLiteral("Drukuj"));
    actDrukuj->SetActionStates(QStringLiteral("[FORM]\nIS_DATA\n"));
    actDrukuj->OnExecute = [this](QObject*) {
        if (!Question(QStringLiteral("Czy drukować historię sprawdzeń VAT ?")))
            return;
        Drukuj(KvnPrinter::Create()->Device());
    };
    PopupMenu->addAction(actDrukuj);
}

void TskTestyVat::Install() {
    const QString tytul = QStringLiteral("Historia sprawdzeń VAT");
    const TKontekstTestowVat& kontekst = Kontekst<TKontekstTestowVat>();
    setWindowTitle(tytul + QStringLiteral(" : ") + kontekst.OpisFirmy);
    TkvnSeekForm::Install();
    TdmFirmy::TestyVatOtworz(*m_testy, kontekst.Firma);
    m_testy->Last();
}

void TskTestyVat::KvnTestForm() {
    TkvnSeekForm::KvnTestForm();
    SetFormState(QStringLiteral("IS_DATA"), MaWiersz(*m_testy));
}

void TskTestyVat::Drukuj(QPagedPaintDevice& device) {
    QStringList linie = {windowTitle(), QString()};
    for (m_testy->First(); !m_testy->Eof(); m_testy->Next()) {
        const QString wpis =
            Data(m_testy->FieldByName(QStringLiteral("KIEDY")), "dd.MM.yyyy HH:mm:ss") +
            QStringLiteral(" na ") + Data(m_testy->FieldByName(QStringLiteral("STAN_NA")), "dd.MM.yyyy") +
            QStringLiteral(" > ") + m_testy->FieldByName(QStringLiteral("ODPOWIEDZ")).AsString();
        linie << ZawinietyWpis(wpis, 110, 56, 60);
    }
    DrukujLinie(device, linie);
}
