#include "reports/notifications/KvnReceivedSms.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbError.h"
#include "reports/notifications/KvnNotificationCommon.h"
#include "reports/notifications/KvnSmsGateway.h"

#include <QScopeGuard>
#include <QSet>
#include <QUrl>

using namespace KvnPowiadomienia;

namespace {

// However a gateway behaves, one fetch never takes more than this many SMS.
constexpr int kMaxPobranych = 10000;

QString Odkoduj(const QString& kodowanie, const QString& tekst) {
    if (kodowanie == u"1") {
        QString t = tekst;
        t.replace(QLatin1Char('+'), QLatin1Char(' '));
        return QUrl::fromPercentEncoding(t.toLatin1());
    }
    QString wynik;
    for (qsizetype i = 0; i + 1 < tekst.size(); i += 2) {
        bool ok = false;
        const int kod = tekst.mid(i, 2).toInt(&ok, 16);
        if (ok)
            wynik += QChar(kod);
    }
    return wynik;
}

} // namespace

TKvnReceivedSms::TKvnReceivedSms(QObject& AOwner, TKvnClientDataSet& APobrane, TKvnSmsGateway& ABramka)
    : m_owner(AOwner), m_pobrane(APobrane), m_bramka(ABramka) {}

void TKvnReceivedSms::Otwarcie(const QDate& ADataOd, const QDate& ADataDo, bool ADoOdczytu) {
    QStringList sql{QStringLiteral("SELECT * FROM Pobrane_sms"),
                    QStringLiteral("WHERE Data_otrzymania >= :od AND Data_otrzymania < :do")};
    if (ADoOdczytu)
        sql << QStringLiteral("AND (Przeczytane IS NULL OR Przeczytane <> 'T')");
    sql << QStringLiteral("ORDER BY Klucz");
    m_pobrane.QuickExecSQL(sql, {QDateTime(ADataOd, QTime()), QDateTime(ADataDo.addDays(1), QTime())});
}

void TKvnReceivedSms::OtwarciePacjenta(int APacjent) {
    m_pobrane.QuickExecSQL(
        {QStringLiteral("SELECT * FROM Pobrane_sms WHERE Pacjent = :p ORDER BY Data_otrzymania, Klucz")},
        {APacjent});
}

void TKvnReceivedSms::Append() {
    if (!m_pobrane.Active())
        m_pobrane.QuickExecSQL({QStringLiteral("SELECT * FROM Pobrane_sms WHERE Klucz = 0")});
    m_pobrane.Append();
    Ustaw(m_pobrane, "KLUCZ", NowyKlucz());
    Ustaw(m_pobrane, "DATA_OTRZYMANIA", Teraz());
}

void TKvnReceivedSms::Zapisz() {
    if (Edytowany(m_pobrane))
        m_pobrane.Post();
    if (m_pobrane.ChangeCount() > 0)
        WTransakcji(&m_owner, [this] { m_pobrane.ApplyUpdates(0); });
}

bool TKvnReceivedSms::ZapiszPobrany() {
    bool zapisany = true;
    const auto poprzedni = m_pobrane.OnReconcileError;
    const auto przywroc = qScopeGuard([&] { m_pobrane.OnReconcileError = poprzedni; });
    m_pobrane.OnReconcileError = [&zapisany](KvnDataSet&, const EKvnError& error, KvnUpdateKind,
                                             KvnReconcileAction& action) {
        const auto* fb = dynamic_cast<const FbError*>(&error);
        if (fb && fb->IsUniqueViolation() &&
            fb->Message().contains(QLatin1String("POBRANE_SMS_IDENT"), Qt::CaseInsensitive)) {
            zapisany = false;
            action = KvnReconcileAction::Cancel;
            return;
        }
        // Any other refusal ends the fetch before the gateway is told: the SMS stays offered.
        throw EKvnError(error.Message());
    };
    Zapisz();
    return zapisany;
}

QString TKvnReceivedSms::OstatniaWysylka(int APacjent) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (!db.IsRecord(*query,
                     {QStringLiteral("SELECT FIRST 1 W.Data_wysylki, W.Mail AS W_MAIL, L.Mail AS L_MAIL"),
                      QStringLiteral("FROM Wysylki_pacjenta W JOIN Paczki_wysylek P ON W.Paczka = P.Klucz"),
                      QStringLiteral("JOIN Lista_wysylek L ON P.Lista = L.Klucz"),
                      QStringLiteral("WHERE W.Pacjent = :p AND W.Typ = 'S' AND W.Status = '2'"),
                      QStringLiteral("ORDER BY W.Klucz DESC")},
                     {APacjent}))
        return {};
    QString wynik = QStringLiteral("Wysłano -> ") + query->FieldByName(QStringLiteral("DATA_WYSYLKI"))
                                                        .AsDateTime()
                                                        .toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    for (const char* pole : {"L_MAIL", "W_MAIL"}) {
        const auto f = query->FieldByName(QString::fromLatin1(pole));
        if (!f.IsNull())
            wynik += QStringLiteral("\n\n") + TranslatePolish(f.AsString(), false);
    }
    return wynik;
}

void TKvnReceivedSms::UstalPacjenta(const QString& ANumer) {
    const QString a = ANumer.size() == 9 ? ANumer : ANumer.mid(2, 9);
    const QString b = ANumer.size() == 9 ? QStringLiteral("48") + ANumer : ANumer;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    QList<int> kandydaci;
    const QStringList zrodla{
        QStringLiteral(
            "SELECT DISTINCT Dotyczy AS K FROM Telefony WHERE TypDotyczy = 'C' AND Telefon IN (:a, :b)"),
        QStringLiteral("SELECT DISTINCT Pacjent AS K FROM Wysylki_pacjenta WHERE AdrSMS IN (:a, :b)"),
        QStringLiteral("SELECT DISTINCT Pacjent AS K FROM Pobrane_sms WHERE AdrSMS IN (:a, :b) AND Pacjent "
                       "IS NOT NULL")};
    for (const QString& sql : zrodla) {
        db.QuickExecSQL(*query, {sql}, {a, b});
        for (query->First(); !query->Eof(); query->Next()) {
            const int k = query->FieldByName(QStringLiteral("K")).AsInteger();
            if (k > 0 && !kandydaci.contains(k))
                kandydaci << k;
        }
        if (!kandydaci.isEmpty())
            break;
    }
    if (kandydaci.size() == 1)
        Ustaw(m_pobrane, "PACJENT", kandydaci.first());
    if (!kandydaci.isEmpty()) {
        QStringList opisy;
        for (const int k : kandydaci)
            opisy << OpisObiektuZAdresemZapytaniem(*query, QStringLiteral("C"), k);
        Ustaw(m_pobrane, "OD_KOGO", opisy.join(QLatin1Char('\n')));
    }
    if (kandydaci.size() == 1) {
        const QString wysylka = OstatniaWysylka(kandydaci.first());
        if (!wysylka.isEmpty())
            Ustaw(m_pobrane, "WYSYLKA", wysylka);
    }
}

int TKvnReceivedSms::OdczytSMS() {
    if (m_bramka.Dostawca().isEmpty())
        throw EKvnError(QStringLiteral("SMS - brak kodu dostawcy"));
    if (m_bramka.Dostawca() != u"PLUS")
        throw EKvnError(QStringLiteral("SMS - dostawca nie obsługuje odbioru SMS"));
    if (!m_bramka.MaCertyfikat())
        throw EKvnError(QStringLiteral("SMS - brak certyfikatu własnego dla serwisu"));
    int ilosc = 0;
    int pierwszy = 0;
    QSet<QString> widziane;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const auto potwierdz = [this](const QString& id) {
        const QStringList linie = Linie(m_bramka.ZapytaniePlus(
            QStringLiteral("confirmsms.aspx"), {{QStringLiteral("login"), m_bramka.User()},
                                                {QStringLiteral("password"), m_bramka.Haslo()},
                                                {QStringLiteral("smsId"), id}}));
        if (linie.value(0) != u"0")
            throw EKvnError(QStringLiteral("Błąd potwierdzenia odbioru SMS : ") + linie.value(0));
    };
    for (int proba = 0; proba < kMaxPobranych; ++proba) {
        const QStringList linie = Linie(m_bramka.ZapytaniePlus(
            QStringLiteral("getsms.aspx"), {{QStringLiteral("login"), m_bramka.User()},
                                            {QStringLiteral("password"), m_bramka.Haslo()},
                                            {QStringLiteral("serviceId"), m_bramka.ServiceId()},
                                            {QStringLiteral("timeout"), QStringLiteral("3000")},
                                            {QStringLiteral("manualconfirm"), QStringLiteral("true")}}));
        if (linie.value(0) != u"0")
            throw EKvnError(QStringLiteral("Błąd odbioru SMS : ") + linie.value(0));
        const QString id = linie.value(1);
        if (id.isEmpty() || id == u"-1")
            break;
        // A gateway that offers again an SMS confirmed in this fetch would keep the loop going.
        if (widziane.contains(id))
            break;
        widziane.insert(id);
        if (db.IsRecord(*query, {QStringLiteral("SELECT Klucz FROM Pobrane_sms WHERE Ident = :i")}, {id})) {
            // Stored before but not confirmed then: confirmed now, so the gateway lets it go.
            potwierdz(id);
            continue;
        }
        Append();
        if (pierwszy == 0)
            pierwszy = Liczba(m_pobrane, "KLUCZ");
        const QString numer = linie.value(2);
        Ustaw(m_pobrane, "ADRSMS", numer.left(15));
        Ustaw(m_pobrane, "IDENT", id.left(30));
        Ustaw(m_pobrane, "SMS", Odkoduj(linie.value(4), linie.value(5)));
        UstalPacjenta(numer);
        if (ZapiszPobrany()) {
            ++ilosc;
        } else if (!db.IsRecord(*query, {QStringLiteral("SELECT Klucz FROM Pobrane_sms WHERE Ident = :i")},
                                {id})) {
            // The other copy is not committed yet: its workstation confirms it once it is kept,
            // and should it be rolled back the gateway offers the SMS again.
            continue;
        }
        potwierdz(id);
    }
    if (pierwszy != 0)
        m_pobrane.Locate(QStringLiteral("KLUCZ"), pierwszy);
    return ilosc;
}
