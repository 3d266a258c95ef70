#include "waitinglists/lOczekujacySzpital.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/text/KvnDbFunc.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "registers/visit/oDaneWizyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"

#include <QHBoxLayout>
#include <QScopeGuard>

TlstOczekujacySzpital::TlstOczekujacySzpital(QWidget* parent) : TlstOczekujacyTemplate(parent) {
    setWindowTitle(QStringLiteral("Lista oczejujących do szpitala"));
    actZmianaKategorii = new TKvnAction(ActionList(), QStringLiteral("Zmiana kategorii"));
    actZmianaKategorii->setObjectName(QStringLiteral("actZmianaKategorii"));
    actZmianaKategorii->SetActionStates(QStringLiteral("[FORM]\nSADANE\nJESTKATEGORIA\n[USER]\nEDIT\n"));
    actZmianaKategorii->OnExecute = [this](QObject*) {
        if (!Question(QStringLiteral("Czy zmienić kategorię kolejki ?")))
            return;
        ZmianaKategorii();
    };
    auto* b = new TKvnBitBtn(actZmianaKategorii->text(), Przyciski());
    b->SetKvnAction(actZmianaKategorii);
    Przyciski()->layout()->addWidget(b);
}

void TlstOczekujacySzpital::Install() {
    if (!Installed()) {
        int izba = 0;
        if (TobjDaneWizyty* o = Kontekst<TKontekstListyOczekujacych>().Wizyta)
            if (const TKvnOpenDataField* f = o->FindField(QStringLiteral("Wrotnia")))
                izba = f->AsInteger();
        SetUserRights(QStringLiteral("WROTNII"), QStringLiteral("WIZYTY"), QStringLiteral("F"),
                      QStringLiteral("I"), izba, QString(), QString());
    }
    TlstOczekujacyTemplate::Install();
}

void TlstOczekujacySzpital::KvnTestForm() {
    TlstOczekujacyTemplate::KvnTestForm();
    const KvnDataSet& z = *FdmZlecenia->Zlecenia();
    SetFormState(QStringLiteral("JESTKATEGORIA"), MaWiersz(z) && !Tekst(z, "PRZYPADEK").trimmed().isEmpty());
}

void TlstOczekujacySzpital::ZmianaKategorii() {
    const KvnDataSet& lista = *FdmZlecenia->Zlecenia();
    if (!MaWiersz(lista))
        return;
    const int klucz = Liczba(lista, "KLUCZ");
    WTransakcji([klucz] {
        TdmZlecenia m;
        const bool a = m.BlokadaTestuKolejki, b = m.BlokadaTestuKolejkiZZapisem;
        m.BlokadaTestuKolejki = m.BlokadaTestuKolejkiZZapisem = true;
        const auto wroc = qScopeGuard([&] {
            m.BlokadaTestuKolejki = a;
            m.BlokadaTestuKolejkiZZapisem = b;
        });
        m.ZleceniaOtworz(klucz);
        KvnDataSet& z = *m.Zlecenia();
        if (!MaWiersz(z))
            throw EKvnError(QStringLiteral("Brak pozycji kolejki"));
        const QString p = Tekst(z, "PRZYPADEK").trimmed();
        if (p != u"1" && p != u"2")
            return;
        DoEdycji(z);
        z.FieldByName(QStringLiteral("PRZYPADEK"))
            .SetAsString(p == u"1" ? QStringLiteral("2") : QStringLiteral("1"));
        m.ZleceniaZapisz(true);
    });
}
