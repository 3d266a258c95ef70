#include "pharmacy/wPrzeksiegowanieRoznicInwent.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "pharmacy/dInwentaryzacja.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "stores/MagFunc.h"
#include "stores/oMagazynu.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/forms/KvnModal.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kNowaLinia = QStringLiteral("\n\r");

// Texts joined by the ledger's line break, a separator only between non-empty parts.
QString PolaczWierszami(const QStringList& czesci) {
    QStringList niepuste;
    for (const QString& c : czesci)
        if (!c.isEmpty())
            niepuste << c;
    return niepuste.join(kNowaLinia);
}

struct TStrona {
    QString Kierunek;
    QString Typ;
    QString Tekst;
    QString Naglowek;
};

} // namespace

TPrzeksiegowanieRoznic PrzeksiegujRozniceInwentaryzacji(TdmInwentaryzacja& AInw,
                                                        const std::function<void(const QString&)>& AUwaga,
                                                        const std::function<void()>& ALicznik) {
    TobjMagazynu* magazyn = AInw.objMagazynu();
    if (!magazyn || !magazyn->dmDokumentyMagazynowe())
        throw EKvnError(QStringLiteral("Brak magazynu dokumentu inwentaryzacyjnego"));
    if (!AInw.JestDokument())
        throw EKvnError(QStringLiteral("Brak dokumentu inwentaryzacyjnego"));
    TdmDokumentyMagazynowe& m = *magazyn->dmDokumentyMagazynowe();
    TKvnClientDataSet& h = *AInw.Inwentaryzacja();
    TKvnClientDataSet& l = *AInw.PozycjaInwent();
    const int inwent = h.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    const QDateTime dataInwent = h.FieldByName(QStringLiteral("DATA_WYST")).AsDateTime();
    const QString opisInwent = h.FieldByName(QStringLiteral("OpisInwent")).AsString();
    const QDate dzien = dataInwent.date().addDays(1);
    const auto uwaga = [&](const QString& t) {
        if (AUwaga)
            AUwaga(t);
    };

    // The module's kinds and period are the stocktaking window's: they come back as they were.
    const QString kierunek = m.Przych_rozch, typ = m.Typ_dokum, podtyp = m.PodTyp_dokum;
    const int rok = m.Rok, miesiac = m.Miesiac;
    const auto przywroc = [&] {
        m.Przych_rozch = kierunek;
        m.Typ_dokum = typ;
        m.PodTyp_dokum = podtyp;
        m.Rok = rok;
        m.Miesiac = miesiac;
    };

    TPrzeksiegowanieRoznic wynik;
    AInw.WSesji([&] {
        try {
            const TStrona strony[] = {
                {QStringLiteral("-"), QStringLiteral("IR"), QStringLiteral("Przeksięgowanie niedoborów"),
                 QStringLiteral("NIEDOBORY - ")},
                {QStringLiteral("+"), QStringLiteral("IP"), QStringLiteral("Przeksięgowanie nadwyżek"),
                 QStringLiteral("NADWYŻKI - ")}};
            for (const TStrona& s : strony) {
                const bool przychod = s.Kierunek == u"+";
                int dokument = 0;
                int numer = 0;
                for (l.First(); !l.Eof(); l.Next()) {
                    const double spisano = l.FieldByName(QStringLiteral("SPISANO")).AsFloat();
                    const double ilosc = l.FieldByName(QStringLiteral("ILOSC")).AsFloat();
                    const double d = RoundValue(spisano - ilosc, 4);
                    if (ALicznik)
                        ALicznik();
                    if (przychod ? d <= 0 : d >= 0)
                        continue;
                    if (dokument == 0) {
                        m.Przych_rozch = s.Kierunek;
                        m.Typ_dokum = s.Typ;
                        m.PodTyp_dokum = QStringLiteral("XXX");
                        m.Rok = dzien.year();
                        m.Miesiac = dzien.month();
                        dokument = m.ObrotyMagazynuAppend(dzien.startOfDay());
                        const QString dane = PolaczWierszami(
                            QStringList{AInw.DaneDokumentuMagazynowego(dokument), s.Tekst,
                                        QStringLiteral("Dokument inwentaryzacyjny ") + opisInwent +
                                            QStringLiteral(" z dnia ") +
                                            KvnFormat::FormatDateTime(DisplayDateFormat().isEmpty()
                                                                          ? QStringLiteral("dd.mm.yyyy")
                                                                          : DisplayDateFormat(),
                                                                      dataInwent)});
                        AInw.DokumentRoznicOznacz(dokument, inwent, dane);
                        const QString opis = NumerObrotuMagazynu(dokument);
                        (przychod ? wynik.DokNadwyzki : wynik.DokNiedobory) = dokument;
                        (przychod ? wynik.OpisNadwyzki : wynik.OpisNiedobory) = opis;
                        uwaga(s.Naglowek + opis);
                        uwaga(QString());
                    }
                    TLiniaObrotu linia;
                    linia.Obrot = dokument;
                    linia.Pozycja = ++numer;
                    linia.Przych_rozch = s.Kierunek;
                    linia.Material = l.FieldByName(QStringLiteral("MATERIAL")).AsInteger();
                    linia.WMagazynie = l.FieldByName(QStringLiteral("WMAGAZYNIE")).AsInteger();
                    linia.Ilosc = RoundValue(przychod ? spisano - ilosc : ilosc - spisano, 4);
                    if (przychod)
                        linia.Wartosc =
                            KvnCurrency::FromDouble(l.FieldByName(QStringLiteral("NdwWartosc")).AsFloat())
                                .Rounded(2);
                    m.PozycjaObrotuZapisz(linia);
                    (przychod ? wynik.PozycjeNadwyzek : wynik.PozycjeNiedoborow) = numer;
                    QString opisLinii =
                        QStringLiteral("  ") + l.FieldByName(QStringLiteral("OpisPelny")).AsString();
                    const QString seria = l.FieldByName(QStringLiteral("Seria")).AsString().trimmed();
                    if (!opisLinii.trimmed().isEmpty() && !seria.isEmpty())
                        opisLinii += QStringLiteral(", seria ") + seria;
                    uwaga(opisLinii);
                }
                if (dokument != 0)
                    uwaga(QString());
            }
            przywroc();
        } catch (...) {
            przywroc();
            throw;
        }
        if (wynik.DokNiedobory == 0 && wynik.DokNadwyzki == 0)
            return;
        // The stocktaking's remarks name the documents it was posted in.
        h.Edit();
        KvnField* uwagi = AInw.InwentaryzacjaMemo()->FindField(QStringLiteral("Uwagi"));
        QStringList czesci{uwagi ? uwagi->AsString() : QString()};
        if (wynik.DokNiedobory)
            czesci << QStringLiteral("Niedobory zaksięgowano w ") + wynik.OpisNiedobory;
        if (wynik.DokNadwyzki)
            czesci << QStringLiteral("Nadwyżki zaksięgowano w ") + wynik.OpisNadwyzki;
        if (uwagi)
            uwagi->SetAsString(PolaczWierszami(czesci));
        AInw.InwentaryzacjaZapisz();
    });
    l.First();
    if (wynik.DokNiedobory == 0 && wynik.DokNadwyzki == 0)
        throw EKvnError(QStringLiteral("Brak różnic inwentaryzacyjnych"));
    // The header's posted state is read again.
    AInw.InwentaryzacjaOtworz(inwent);
    return wynik;
}

namespace {

QLineEdit* PoleOdczytu(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}

} // namespace

TwrkPrzeksiegowanieRoznicInwent::TwrkPrzeksiegowanieRoznicInwent(QWidget* parent) : TkvnWorkForm(parent) {
    setWindowTitle(QStringLiteral("Przeksięgowanie różnic inwentaryzacyjnych"));
    auto* form = new QFormLayout(pnlMain);
    OpisInwent = PoleOdczytu(pnlMain);
    form->addRow(QStringLiteral("Dokument inwentaryzacyjny"), OpisInwent);
    DataWyst = PoleOdczytu(pnlMain);
    form->addRow(QStringLiteral("z dnia"), DataWyst);
    DokNiedobory = PoleOdczytu(pnlMain);
    OpisNiedobory = PoleOdczytu(pnlMain);
    form->addRow(QStringLiteral("Niedobory"), DokNiedobory);
    form->addRow(QString(), OpisNiedobory);
    DokNadwyzki = PoleOdczytu(pnlMain);
    OpisNadwyzki = PoleOdczytu(pnlMain);
    form->addRow(QStringLiteral("Nadwyżki"), DokNadwyzki);
    form->addRow(QString(), OpisNadwyzki);
    form->addRow(new QLabel(
        QStringLiteral("UWAGA : Program nie dekretuje automatycznie powstałych dokumentów"), pnlMain));
    SetTekstLicznika(QStringLiteral("Odczytano"));
    SetTekstPytania(QStringLiteral("Czy przeksięgować różnice inwentaryzacyjne ?"));
    SetTekstPytaniaDrukowania(QStringLiteral("Czy drukować opis przeksięgowania ?"));
    actDBExecute->setText(QStringLiteral("Przeksięguj różnice inwentaryzacyjne"));
    actDBExecute->SetActionStates(QStringLiteral("[FORM]\n!WORKING\n!PRZEKSIEGOWANY\n"));
    actDrukuj->setText(QStringLiteral("Drukuj opis przeksięgowania"));
    DodajPrzycisk(nullptr, QStringLiteral("Przeksięguj różnice inwentaryzacyjne"))
        ->SetKvnAction(actDBExecute);
}

TwrkPrzeksiegowanieRoznicInwent::~TwrkPrzeksiegowanieRoznicInwent() = default;

void TwrkPrzeksiegowanieRoznicInwent::Install() {
    if (!Installed()) {
        FdmInwentaryzacja = Kontekst<TKontekstPrzeksiegowaniaRoznic>().Obiekt;
        if (!FdmInwentaryzacja || !FdmInwentaryzacja->JestDokument())
            throw EKvnError(QStringLiteral("Brak dokumentu inwentaryzacyjnego"));
        const KvnDataSet& h = *FdmInwentaryzacja->Inwentaryzacja();
        OpisInwent->setText(h.FieldByName(QStringLiteral("OpisInwent")).AsString());
        DataWyst->setText(
            h.FieldByName(QStringLiteral("DATA_WYST")).AsDateTime().date().toString(u"dd.MM.yyyy"));
    }
    TkvnWorkForm::Install();
}

void TwrkPrzeksiegowanieRoznicInwent::KvnTestForm() {
    TkvnWorkForm::KvnTestForm();
    SetFormState(QStringLiteral("PRZEKSIEGOWANY"), FdmInwentaryzacja && FdmInwentaryzacja->Przeksiegowany());
}

void TwrkPrzeksiegowanieRoznicInwent::DoDBExecute() {
    const TPrzeksiegowanieRoznic w = PrzeksiegujRozniceInwentaryzacji(
        *FdmInwentaryzacja, [this](const QString& t) { DoUwag(t); }, [this] { PlusLicznik(); });
    DokNiedobory->setText(w.OpisNiedobory);
    DokNadwyzki->setText(w.OpisNadwyzki);
    if (w.DokNiedobory)
        OpisNiedobory->setText(QStringLiteral("Zapisano : %1").arg(w.PozycjeNiedoborow));
    if (w.DokNadwyzki)
        OpisNadwyzki->setText(QStringLiteral("Zapisano : %1").arg(w.PozycjeNadwyzek));
}
