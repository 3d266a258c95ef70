#include "clinic/dAparaturaMedyczna.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnFields.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFunc.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"

namespace {

void Ustaw(TKvnFields& f, const char* name, const QString& value) {
    if (TKvnField* field = f.FindField(QString::fromLatin1(name)))
        field->SetAsString(value);
}

int NowyKlucz() {
    return TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN"));
}

} // namespace

void AparaturaMedycznaOblicz(TKvnFields& f) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    QString osoba;
    if (const int klucz = Liczba(f, "OSOBA");
        klucz > 0 &&
        Czytaj(*query, QStringLiteral("SELECT nazwisko, imie FROM Osoby WHERE klucz = :klucz"), klucz))
        osoba = (Tekst(*query, "NAZWISKO") + u' ' + Tekst(*query, "IMIE")).trimmed();
    Ustaw(f, "OpisOsoby", osoba);
    QString procedura;
    if (const int klucz = Liczba(f, "PROCEDURA");
        klucz > 0 &&
        Czytaj(*query, QStringLiteral("SELECT symbol, mkpm, nazwa FROM procedury WHERE klucz = :klucz"),
               klucz)) {
        const QString kod = Tekst(*query, "MKPM");
        procedura =
            ((kod.isEmpty() ? Tekst(*query, "SYMBOL") : kod) + u' ' + Tekst(*query, "NAZWA")).trimmed();
    }
    Ustaw(f, "OpisProcedury", procedura);
}

TdmAparaturaMedyczna::TdmAparaturaMedyczna(QObject* owner) : QObject(owner) {
    TKvnDataSetProvider* provider = nullptr;
    m_aparatura = NowyZbiorRejestru(this, QStringLiteral("AparaturaMedyczna"), provider);
    // The descriptions are worked out on the record's mirror, which the standard mode never fills.
    m_aparatura->KvnCalcMode = kvncmOnDataSet;
    m_aparatura->AddField(QStringLiteral("OpisOsoby"), KvnFieldType::String, 60, KvnFieldKind::Calculated);
    m_aparatura->AddField(QStringLiteral("OpisProcedury"), KvnFieldType::String, 150,
                          KvnFieldKind::Calculated);
    m_aparatura->OnCalcFields = [this](KvnDataSet&) { Oblicz(m_aparatura->KvnFields()); };
    m_aparatura->OnNewRecord = [](KvnDataSet& d) { d.FieldByName(QStringLiteral("ILOSC")).SetAsInteger(1); };
    m_aparatura->BeforePost = [](KvnDataSet& d) {
        if (Tekst(d, "TYP").isEmpty() || Tekst(d, "NAZWA").isEmpty())
            throw EKvnError(QStringLiteral("Brak typu/nazwy aparatu"));
    };
    m_aparatura->BeforeDelete = [](KvnDataSet& d) {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        const int aparat = Liczba(d, "KLUCZ");
        const auto ile = db.QuickExecSQL(
            *query, {QStringLiteral("SELECT COUNT(*) FROM REZERWACJE_APARATURY WHERE Aparat = :aparat")},
            {aparat}, QStringLiteral("COUNT"));
        if (ile && ile->AsInteger() > 0)
            throw EKvnError(QStringLiteral("Występują rezerwacje dla aparatu"));
        db.QuickExecSQL(*query, {QStringLiteral("DELETE FROM WYLACZENIA_UZYTKOWANIA WHERE Aparat = :aparat")},
                        {aparat});
    };
    m_aparatura->AfterScroll = [this](KvnDataSet& d) {
        if (SynchronizacjaWylaczen && MaWiersz(d))
            PodlaczWylaczenia();
    };
    m_aparatura->AfterClose = [this](KvnDataSet&) {
        if (SynchronizacjaWylaczen)
            m_wylaczenia->Close();
    };

    m_wylaczenia = NowyZbiorRejestru(this, QStringLiteral("WylaczeniaUzytkowania"), provider);
    m_wylaczenia->AfterOpen = [](KvnDataSet& d) { UstawFormatDatyCzasu(d); };
    m_wylaczenia->OnNewRecord = [this](KvnDataSet& d) {
        d.FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(NowyKlucz());
        d.FieldByName(QStringLiteral("APARAT")).SetAsInteger(Liczba(m_aparatura, QStringLiteral("KLUCZ")));
        d.FieldByName(QStringLiteral("DATA_OD"))
            .SetAsDateTime(QDateTime(KvnClock::Instance().Now().date(), QTime()));
        d.FieldByName(QStringLiteral("ILOSC")).SetAsInteger(1);
    };
    m_wylaczenia->BeforePost = [](KvnDataSet& d) {
        const QDateTime od = Data(d, "DATA_OD");
        const QDateTime doKiedy = Data(d, "DATA_DO");
        if (doKiedy.isValid() && od > doKiedy)
            throw EKvnError(QStringLiteral("Data końca nie może być mniejsza od daty początku"));
    };
    m_wylaczenia->AfterPost = [this](KvnDataSet&) { KvnRegisterDataSet(this, *m_wylaczenia).Save(); };
    m_wylaczenia->AfterDelete = [this](KvnDataSet&) { KvnRegisterDataSet(this, *m_wylaczenia).Save(); };

    m_rezerwacje = NowyZbiorRejestru(this, QStringLiteral("RezerwacjeAparatury"), provider);
    m_rezerwacje->AfterOpen = [](KvnDataSet& d) {
        if (KvnField* f = d.FindField(QStringLiteral("DATA_OD")))
            f->SetDisplayFormat(QStringLiteral("dd-mm-yyyy  HH:nn"));
    };
}

TdmAparaturaMedyczna::~TdmAparaturaMedyczna() = default;

void TdmAparaturaMedyczna::Oblicz(TKvnFields& f) {
    AparaturaMedycznaOblicz(f);
}

void TdmAparaturaMedyczna::OtworzAparature(const QStringList& warunki, const QVariantList& params) {
    QStringList sql{QStringLiteral("SELECT * FROM Aparatura_medyczna AM")};
    sql << KlauzulaWhere(warunki);
    sql << QStringLiteral("ORDER BY AM.Nazwa");
    m_aparatura->Close();
    m_aparatura->QuickExecSQL(sql, params);
}

void TdmAparaturaMedyczna::SetKluczAparatu(int AKlucz) {
    const bool nowy = AKlucz <= 0;
    m_klucz = nowy ? NowyKlucz() : AKlucz;
    OtworzAparature({QStringLiteral("AM.klucz = :klucz")}, {m_klucz});
    if (!nowy)
        return;
    m_aparatura->Append();
    m_aparatura->FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(m_klucz);
}

void TdmAparaturaMedyczna::AparaturaOtworz(int AKlucz) {
    OtworzAparature({QStringLiteral("AM.klucz = :klucz")}, {AKlucz});
}

void TdmAparaturaMedyczna::AparaturaOtworz(TKvnOpenDataObject& o) {
    QStringList warunki;
    QVariantList params;
    if (o.FindField(QStringLiteral("TypAparatuMedycznego"))) {
        warunki << QStringLiteral("AM.Typ = :typ");
        params << Tekst(o, "TypAparatuMedycznego");
    }
    const QString aktywny = Tekst(o, "Aktywny").toUpper();
    if (aktywny == u"T")
        warunki << QStringLiteral(" (AM.Aktywny IS NULL OR AM.Aktywny = '' OR AM.Aktywny = 'T') ");
    else if (aktywny == u"N")
        warunki << QStringLiteral(" AM.Aktywny = 'N' ");
    OtworzAparature(warunki, params);
}

void TdmAparaturaMedyczna::AparaturaAppend() {
    m_klucz = KvnRegisterDataSet(this, *m_aparatura).AppendWithKey([this](int klucz) {
        OtworzAparature({QStringLiteral("AM.klucz = :klucz")}, {klucz});
    });
}

void TdmAparaturaMedyczna::AparaturaZapisz() {
    KvnRegisterDataSet(this, *m_aparatura).Save();
}

void TdmAparaturaMedyczna::AparaturaAnuluj() {
    AnulujWiersz(*m_aparatura);
}

void TdmAparaturaMedyczna::AparaturaUsun() {
    if (!MaWiersz(m_aparatura))
        return;
    try {
        // The periods go in the transaction of the device's deletion: a refused deletion keeps them.
        UsunBiezacyWiersz(this, *m_aparatura);
    } catch (...) {
        if (m_aparatura->Active())
            m_aparatura->CancelUpdates();
        throw;
    }
    m_aparatura->Close();
}

void TdmAparaturaMedyczna::AparaturaWyczysc() {
    m_aparatura->Close();
    m_wylaczenia->Close();
}

void TdmAparaturaMedyczna::PodlaczWylaczenia() {
    m_wylaczenia->Close();
    m_wylaczenia->QuickExecSQL({QStringLiteral("SELECT * FROM WYLACZENIA_UZYTKOWANIA WU"),
                                QStringLiteral("WHERE WU.Aparat = :Aparat"),
                                QStringLiteral("ORDER BY WU.Data_od")},
                               {Liczba(m_aparatura, QStringLiteral("KLUCZ"))});
}

void TdmAparaturaMedyczna::RezerwacjeAparaturyOtworz(int AAparat, int ADyzur, int AZlecenie) {
    m_rezerwacje->Close();
    QStringList warunki;
    QVariantList params;
    for (const auto& [kolumna, klucz] :
         {std::pair{"RA.Aparat = ?", AAparat}, std::pair{"RA.Dyzur = ?", ADyzur},
          std::pair{"RA.Zlecenie = ?", AZlecenie}}) {
        if (klucz > 0) {
            warunki << QString::fromLatin1(kolumna);
            params << klucz;
        }
    }
    if (warunki.isEmpty())
        return;
    m_rezerwacje->QuickExecSQL(
        {QStringLiteral(
             "SELECT RA.Aparat, RA.Dyzur, RA.Zlecenie, RA.Data_od, AM.Klucz, AM.Typ, AM.Aktywny, AM.Ident,"),
         QStringLiteral(
             "  AM.Nazwa, AM.Osoba, AM.Procedura, AM.Srodek, AM.Jednorazowo, AM.Limit_w, AM.Ilosc,"),
         QStringLiteral("  PC.Nazwisko || ' ' || PC.Imie AS PC_NazwiskoImie"), QStringLiteral("FROM"),
         QStringLiteral("  Rezerwacje_aparatury RA"),
         QStringLiteral("  JOIN Aparatura_medyczna AM ON AM.Klucz = RA.Aparat"),
         QStringLiteral("  JOIN Zlecenia ZL ON Zl.Klucz = RA.Zlecenie"),
         QStringLiteral("  JOIN Pacjenci PC ON PC.Klucz = ZL.Pacjent"), KlauzulaWhere(warunki),
         QStringLiteral("ORDER BY RA.Data_od, AM.Nazwa")},
        params);
}
