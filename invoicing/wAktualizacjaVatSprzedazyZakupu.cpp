#include "invoicing/wAktualizacjaVatSprzedazyZakupu.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "framework/program/KvnProgram.h"
#include "invoicing/dSprzedazZakupy.h"
#include "platform/core/KvnError.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"

#include <QFormLayout>
#include <QLineEdit>

namespace {

QLineEdit* PoleTylkoDoOdczytu(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

// The name a dictionary text gives the key ("key=name" lines).
QString ZeSlownika(const QString& slownik, const QString& klucz) {
    for (const QString& linia : slownik.split(u'\n')) {
        const QString l = QString(linia).remove(u'\r');
        if (l.section(u'=', 0, 0).trimmed() == klucz)
            return l.section(u'=', 1);
    }
    return klucz;
}

} // namespace

TwrkAktualizacjaVatSprzedazyZakupu::TwrkAktualizacjaVatSprzedazyZakupu(QWidget* parent)
    : TkvnWorkForm(parent) {
    setWindowTitle(QStringLiteral("Aktualizacja danych rejestru VAT"));
    auto* form = new QFormLayout(pnlMain);
    Rejestr = PoleTylkoDoOdczytu(pnlMain);
    form->addRow(QStringLiteral("Rejestr"), Rejestr);
    Rok = PoleTylkoDoOdczytu(pnlMain);
    form->addRow(QStringLiteral("Rok"), Rok);
    Miesiac = PoleTylkoDoOdczytu(pnlMain);
    form->addRow(QStringLiteral("Miesiąc"), Miesiac);
    SetTekstPytania(QStringLiteral("Czy rozpocząć aktualizację ?"));
    SetTekstPytaniaDrukowania(QStringLiteral("Czy drukować wykaz dokumentów ?"));
    actDBExecute->setText(QStringLiteral("Aktualizuj dane rejestru VAT dla dokumentów rejestru"));
    DodajPrzycisk(nullptr, QStringLiteral("Aktualizuj dane rejestru VAT dla dokumentów rejestru"))
        ->SetKvnAction(actDBExecute);
}

TwrkAktualizacjaVatSprzedazyZakupu::~TwrkAktualizacjaVatSprzedazyZakupu() = default;

TKontekstAktualizacjiVat TKontekstAktualizacjiVat::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {dynamic_cast<TdmSprzedazZakupy*>(AParam), AArgs.ArgsAsString(0)};
}

void TwrkAktualizacjaVatSprzedazyZakupu::Install() {
    if (!Installed()) {
        const TKontekstAktualizacjiVat& kontekst = Kontekst<TKontekstAktualizacjiVat>();
        m_dm = kontekst.Faktury;
        if (!m_dm || !m_dm->dmDokumentyKsiegowe())
            throw EKvnError(QStringLiteral("Brak modułu faktur dla aktualizacji rejestru VAT"));
        TdmDokumentyKsiegowe& dk = *m_dm->dmDokumentyKsiegowe();
        Rejestr->setText(ZeSlownika(kontekst.SlownikRejestrow, QString::number(dk.DefinicjaDokKsiegowego())));
        Rok->setText(QString::number(dk.Rok()));
        const QString miesiac = TKvnProgram::Current()
                                    ? TKvnProgram::Current()->Params.ReadAsString(
                                          QStringLiteral("Miesiace"), QString::number(dk.Miesiac()))
                                    : QString();
        Miesiac->setText(miesiac.isEmpty() ? QString::number(dk.Miesiac()) : miesiac);
    }
    TkvnWorkForm::Install();
}

void TwrkAktualizacjaVatSprzedazyZakupu::DoDBExecute() {
    m_dm->AktualizujDaneVAT([this](const QString& opis) { DoUwag(opis); },
                            [this] {
                                DoUwag(QStringLiteral(" - zaktualizowano"), true);
                                PlusLicznik();
                            });
}
