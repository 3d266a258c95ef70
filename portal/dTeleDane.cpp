#include "portal/dTeleDane.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncText.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnField.h"
#include "platform/os/KvnClock.h"
#include "portal/dmTeleClient.h"

#include <QJsonObject>
#include <cmath>

namespace {

int UzytkownikProgramu() {
    const TKvnProgram* p = TKvnProgram::Current();
    return p ? p->UserKey : 0;
}

// The start of the day of the date, and of the day after the other: the range's ends bound.
QDateTime PoczatekDnia(const QDateTime& d) {
    return QDateTime(d.date(), QTime(0, 0));
}

bool PustaData(const KvnField& f) {
    return f.IsNull() || f.AsDateTime() <= KvnDays::ToDateTime(0);
}

QDateTime DataPola(const KvnField& f) {
    return PustaData(f) ? QDateTime() : f.AsDateTime();
}

void Format(KvnDataSet& d, const char* nazwa, const QString& format) {
    if (KvnField* f = d.FindField(QLatin1String(nazwa)))
        f->SetDisplayFormat(format);
}

void OpisUtworzony(KvnDataSet& d, const QString& format) {
    const QDateTime utworzony = DataPola(PoleZbioru(d, "UTWORZONY"));
    d.FieldByName(QStringLiteral("OpisUtworzony"))
        .SetAsString(utworzony.isValid() ? KvnFormat::FormatDateTime(format, utworzony) : QString());
}

// The logged-in user's rows of the kind made from the first day's start to the last day's end,
// of the patient when above 0; the dates are bound.
void OtworzZakres(TKvnClientDataSet& d, const QString& select, const QString& rodzaj,
                  const QDateTime& APoczatek, const QDateTime& AKoniec, int APacjent,
                  const QString& porzadek) {
    QStringList sql{select, QStringLiteral("AND UTWORZONY >= ? AND UTWORZONY < ?")};
    QVariantList params{UzytkownikProgramu(), rodzaj, PoczatekDnia(APoczatek),
                        PoczatekDnia(AKoniec).addDays(1)};
    if (APacjent > 0) {
        sql << QStringLiteral("AND PACJENT = ?");
        params << APacjent;
    }
    sql << porzadek;
    d.Close();
    d.QuickExecSQL(sql, params);
}

} // namespace

QString OpisPunktow(double punkty) {
    const long n = std::lround(punkty);
    return n > 0 ? QString(static_cast<int>(n), u'*') : QString();
}

TdmTeleDane::TdmTeleDane(QObject* owner) : QObject(owner) {
    TKvnDataSetProvider* provider = nullptr;
    m_serie = NowyZbiorRejestru(this, QStringLiteral("SerieKomPortalu"), provider);
    m_serie->AddField(QStringLiteral("OpisUtworzony"), KvnFieldType::String, 25, KvnFieldKind::Calculated);
    m_serie->KvnCalcMode = kvncmStandard;
    m_serie->OnCalcFields = [](KvnDataSet& d) { OpisUtworzony(d, QStringLiteral("dd-mm-yyyy")); };

    m_komunikaty = NowyZbiorRejestru(this, QStringLiteral("KomPortalu"), provider);
    m_komunikaty->AddField(QStringLiteral("OpisUtworzony"), KvnFieldType::String, 25,
                           KvnFieldKind::Calculated);
    m_komunikaty->KvnCalcMode = kvncmStandard;
    m_komunikaty->OnCalcFields = [](KvnDataSet& d) { OpisUtworzony(d, QStringLiteral("HH:nn")); };

    m_zamowienia = NowyZbiorRejestru(this, QStringLiteral("Zamowienia"), provider);
    m_zamowienia->AddField(QStringLiteral("OpisUtworzony"), KvnFieldType::String, 25,
                           KvnFieldKind::Calculated);
    m_zamowienia->AddField(QStringLiteral("UtworzonoRecepte"), KvnFieldType::String, 25,
                           KvnFieldKind::Calculated);
    m_zamowienia->KvnCalcMode = kvncmStandard;
    m_zamowienia->OnCalcFields = [](KvnDataSet& d) {
        OpisUtworzony(d, QStringLiteral("dd-mm-yyyy HH:nn"));
        d.FieldByName(QStringLiteral("UtworzonoRecepte"))
            .SetAsString(Tekst(d, "ODCZYTANY") == u"T" ? QStringLiteral("Utworzono opis recepty")
                                                       : QString());
    };

    // Filled by its user: no SQL of its own.
    m_opinie = new TKvnClientDataSet(this);
    m_opinie->setObjectName(QStringLiteral("Opinie"));
    m_opinie->KvnCalcMode = kvncmStandard;
    m_opinie->SaveUserDataOnChanges = false;
    m_opinie->AddField(QStringLiteral("CZAS"), KvnFieldType::DateTime)->SetRequired(true);
    m_opinie->AddField(QStringLiteral("OSOBA"), KvnFieldType::Integer)->SetRequired(true);
    m_opinie->AddField(QStringLiteral("KLUCZ"), KvnFieldType::Integer);
    m_opinie->AddField(QStringLiteral("PUNKTY"), KvnFieldType::Float);
    m_opinie->AddField(QStringLiteral("PODPIS"), KvnFieldType::String, 30);
    m_opinie->AddField(QStringLiteral("TRESC"), KvnFieldType::Memo);
    m_opinie->AddField(QStringLiteral("OpisPunktow"), KvnFieldType::String, 10, KvnFieldKind::Calculated);
    Format(*m_opinie, "CZAS", QStringLiteral("dd-mm-yyyy HH:nn"));
    m_opinie->OnCalcFields = [](KvnDataSet& d) {
        d.FieldByName(QStringLiteral("OpisPunktow"))
            .SetAsString(OpisPunktow(d.FieldByName(QStringLiteral("PUNKTY")).AsFloat()));
    };

    m_harmonogram = new TKvnClientDataSet(this);
    m_harmonogram->setObjectName(QStringLiteral("HarmonogramPac"));
    m_harmonogram->KvnCalcMode = kvncmStandard;
    m_harmonogram->SaveUserDataOnChanges = false;
    // UTWORZONO is the portal's date of the item, not the local audit stamp.
    m_harmonogram->WhenCreatedFieldName.clear();
    m_harmonogram->WhenModifiedFieldName.clear();
    const struct {
        const char* nazwa;
        KvnFieldType typ;
        int rozmiar;
    } pola[] = {
        {"Ident", KvnFieldType::String, 15},       {"LP", KvnFieldType::Integer, 0},
        {"UTWORZONO", KvnFieldType::DateTime, 0},  {"NAKIEDY", KvnFieldType::DateTime, 0},
        {"POWIADOMIC", KvnFieldType::DateTime, 0}, {"POWIADOMIONO", KvnFieldType::String, 1},
        {"RODZAJ", KvnFieldType::String, 5},       {"POWZMIAN", KvnFieldType::String, 5},
        {"POWWYKONANIA", KvnFieldType::String, 5}, {"TYTUL", KvnFieldType::String, 150},
        {"TRESCL", KvnFieldType::Memo, 0},         {"TRESCP", KvnFieldType::Memo, 0},
        {"WYKONANO", KvnFieldType::String, 1},     {"KIEDYWYK", KvnFieldType::DateTime, 0},
        {"WYCOFANO", KvnFieldType::String, 1},     {"KIEDYWYC", KvnFieldType::DateTime, 0},
    };
    for (const auto& p : pola)
        if (KvnField* f = m_harmonogram->AddField(QLatin1String(p.nazwa), p.typ, p.rozmiar);
            p.typ == KvnFieldType::DateTime)
            f->SetDisplayFormat(QStringLiteral("dd-mm-yyyy"));
    m_harmonogram->AddField(QStringLiteral("OpisStanu"), KvnFieldType::String, 50, KvnFieldKind::Calculated);
    m_harmonogram->OnCalcFields = [](KvnDataSet& d) {
        QString opis;
        for (const auto& [flaga, kiedy, tekst] : {std::tuple{"WYKONANO", "KIEDYWYK", "Wykonano "},
                                                  std::tuple{"WYCOFANO", "KIEDYWYC", "Wycofano "}})
            if (Tekst(d, flaga) == u"T" && DataPola(PoleZbioru(d, kiedy)).isValid())
                AddText(opis, QStringLiteral(", "),
                        QLatin1String(tekst) + d.FieldByName(QLatin1String(kiedy)).DisplayText());
        d.FieldByName(QStringLiteral("OpisStanu"))
            .SetAsString(opis.isEmpty() ? QStringLiteral("Do realizacji") : opis);
    };
    m_harmonogram->FieldByName(QStringLiteral("NAKIEDY")).OnChange = [this](KvnField& f) {
        if (m_odczytHarmonogramu || Tekst(*m_harmonogram, "RODZAJ") == u"BRAK")
            return;
        KvnField& powiadomic = m_harmonogram->FieldByName(QStringLiteral("POWIADOMIC"));
        if (PustaData(f))
            powiadomic.Clear();
        else
            powiadomic.SetAsDateTime(f.AsDateTime().addDays(-1));
    };
    m_harmonogram->FieldByName(QStringLiteral("RODZAJ")).OnChange = [this](KvnField& f) {
        if (m_odczytHarmonogramu)
            return;
        KvnField& powiadomic = m_harmonogram->FieldByName(QStringLiteral("POWIADOMIC"));
        if (f.AsString().trimmed() == u"BRAK")
            powiadomic.Clear();
        else if (PustaData(powiadomic) && DataPola(PoleZbioru(*m_harmonogram, "NAKIEDY")).isValid())
            powiadomic.SetAsDateTime(DataPola(PoleZbioru(*m_harmonogram, "NAKIEDY")).addDays(-1));
    };
    m_harmonogram->FieldByName(QStringLiteral("WYCOFANO")).OnChange = [this](KvnField& f) {
        if (m_odczytHarmonogramu)
            return;
        KvnField& kiedy = m_harmonogram->FieldByName(QStringLiteral("KIEDYWYC"));
        if (f.AsString().trimmed() == u"T")
            kiedy.SetAsDateTime(KvnClock::Instance().Now());
        else
            kiedy.Clear();
    };
    m_harmonogram->BeforePost = [this](KvnDataSet& d) {
        if (!m_odczytHarmonogramu)
            HarmonogramPrzedZapisem(d);
    };
    m_harmonogram->BeforeDelete = [this](KvnDataSet& d) {
        if (!m_odczytHarmonogramu)
            HarmonogramPrzedUsunieciem(d);
    };
}

TdmTeleDane::~TdmTeleDane() = default;

TdmTeleClient& TdmTeleDane::Klient() const {
    if (!m_dmTeleClient)
        throw EKvnError(QStringLiteral("Brak połączenia z portalem"));
    return *m_dmTeleClient;
}

void TdmTeleDane::SerieKomPortaluOtwarcie(const QString& ARodzaj, const QDateTime& APoczatek,
                                          const QDateTime& AKoniec, int APacjent) {
    OtworzZakres(*m_serie, QStringLiteral("SELECT * FROM SERIE_KOM_PORTALU WHERE OSOBA = ? AND RODZAJ = ?"),
                 ARodzaj, APoczatek, AKoniec, APacjent, QStringLiteral("ORDER BY DZIEN, OPISPACJENTA"));
}

void TdmTeleDane::PodlaczKomunikatySerii() {
    m_komunikaty->Close();
    if (!MaWiersz(*m_serie))
        return;
    m_komunikaty->QuickExecSQL(
        {QStringLiteral("SELECT * FROM KOMUNIKATY_PORTALU WHERE PACJENT = ? AND DZIEN = ? AND RODZAJ = ?"),
         QStringLiteral("AND OSOBA = ? ORDER BY UTWORZONY")},
        {Liczba(*m_serie, "PACJENT"), Liczba(*m_serie, "DZIEN"), Tekst(*m_serie, "RODZAJ"),
         Liczba(*m_serie, "OSOBA")});
}

void TdmTeleDane::ZamowieniaReceptOtwarcie(const QDateTime& APoczatek, const QDateTime& AKoniec,
                                           int APacjent) {
    OtworzZakres(*m_zamowienia,
                 QStringLiteral("SELECT * FROM KOMUNIKATY_PORTALU WHERE OSOBA = ? AND RODZAJ = ?"),
                 QStringLiteral("RCP"), APoczatek, AKoniec, APacjent,
                 QStringLiteral("ORDER BY UTWORZONY, OPISPACJENTA"));
}

void TdmTeleDane::InicjujHarmonogramPac() {
    m_odczytHarmonogramu = true;
    try {
        if (!m_harmonogram->Active())
            m_harmonogram->CreateDataSet();
        m_harmonogram->SetLogChanges(false);
        m_harmonogram->EmptyDataSet();
        m_harmonogram->Close();
    } catch (...) {
        m_odczytHarmonogramu = false;
        throw;
    }
    m_odczytHarmonogramu = false;
}

void TdmTeleDane::UtworzHarmonogramPac(const QString& ident, const QJsonArray& ADane) {
    InicjujHarmonogramPac();
    m_harmonogram->CreateDataSet();
    m_harmonogram->SetLogChanges(false);
    m_odczytHarmonogramu = true;
    try {
        for (const QJsonValue& pozycja : ADane) {
            m_harmonogram->Append();
            m_harmonogram->FieldByName(QStringLiteral("Ident")).SetAsString(ident);
            JSONToRecord(*m_harmonogram, pozycja.toObject(), QStringLiteral("Ident"));
            m_harmonogram->Post();
        }
    } catch (...) {
        if (m_harmonogram->State() != KvnDataSetState::Browse)
            m_harmonogram->Cancel();
        m_odczytHarmonogramu = false;
        throw;
    }
    m_odczytHarmonogramu = false;
    m_harmonogram->First();
}

void TdmTeleDane::HarmonogramPrzedZapisem(KvnDataSet& d) {
    const QDateTime jutro(KvnClock::Instance().Now().date().addDays(1), QTime(0, 0));
    const QDateTime naKiedy = DataPola(PoleZbioru(d, "NAKIEDY"));
    if (!naKiedy.isValid() || naKiedy < jutro)
        throw EKvnError(QStringLiteral("Data realizacji do tyłu"));
    const QString rodzaj = Tekst(d, "RODZAJ");
    const QDateTime powiadomic = DataPola(PoleZbioru(d, "POWIADOMIC"));
    if (rodzaj != u"BRAK") {
        if (!powiadomic.isValid() || powiadomic < jutro)
            throw EKvnError(QStringLiteral("Data powiadomienia do tyłu"));
        if (powiadomic > naKiedy.addDays(-1))
            throw EKvnError(QStringLiteral("Powiadomienie po realizacji"));
    }
    if (Tekst(d, "TYTUL").isEmpty())
        throw EKvnError(QStringLiteral("Brak tytułu/nagłówka pozycji terminarza"));
    TdmTeleClient& klient = Klient();
    const QString ident = Tekst(d, "Ident");
    const QString tytul = d.FieldByName(QStringLiteral("TYTUL")).AsString();
    const QString tresc = d.FieldByName(QStringLiteral("TRESCL")).AsString();
    const QString wycofano = Tekst(d, "WYCOFANO");
    const QString powZmian = Tekst(d, "POWZMIAN");
    const QString powWykonania = Tekst(d, "POWWYKONANIA");
    bool wynik = false;
    if (d.State() == KvnDataSetState::Insert) {
        int lp = 0;
        wynik = klient.HarmonogramPacNowy(ident, naKiedy, powiadomic, rodzaj, tytul, tresc, wycofano,
                                          powZmian, powWykonania, lp);
        if (wynik)
            d.FieldByName(QStringLiteral("LP")).SetAsInteger(lp);
    } else {
        wynik = klient.HarmonogramPacZmianaOsoba(ident, naKiedy, powiadomic, rodzaj, tytul, tresc, wycofano,
                                                 powZmian, powWykonania,
                                                 d.FieldByName(QStringLiteral("LP")).AsInteger());
    }
    if (!wynik)
        throw EKvnError(klient.OstatniBlad().isEmpty() ? QStringLiteral("Proszę się zalogować")
                                                       : klient.OstatniBlad());
    KvnField& kiedy = d.FieldByName(QStringLiteral("KIEDYWYC"));
    if (wycofano != u"T")
        kiedy.Clear();
    else if (PustaData(kiedy))
        kiedy.SetAsDateTime(KvnClock::Instance().Now());
}

void TdmTeleDane::HarmonogramPrzedUsunieciem(KvnDataSet& d) {
    TdmTeleClient& klient = Klient();
    if (!klient.HarmonogramPacUsunOsoba(Tekst(d, "Ident"), d.FieldByName(QStringLiteral("LP")).AsInteger()))
        throw EKvnError(klient.OstatniBlad().isEmpty() ? QStringLiteral("Proszę się zalogować")
                                                       : klient.OstatniBlad());
}
