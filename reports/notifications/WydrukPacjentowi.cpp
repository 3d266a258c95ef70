#include "reports/notifications/WydrukPacjentowi.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnFuncText.h"
#include "reports/notifications/dmSMSMail.h"

bool UstawieniaPowiadomienWydruku(TdmSMSMail& m, TKvnParamList& zmienne) {
    const QString s = QStringLiteral("Powiadomienia");
    const auto tekst = [&](const char* klucz) { return zmienne.ReadAsString(s, QString::fromLatin1(klucz)); };
    const QString host = tekst("PowMailHost").trimmed();
    const QString adres = tekst("PowMailAdres").trimmed();
    m.UstawieniaMail(host, adres, KvnSekrety::OdczytajZapisane(tekst("PowMailHaslo")),
                     zmienne.ReadAsInteger(s, QStringLiteral("PowMailPort"), 0));
    m.UstawieniaSMS(tekst("PowSMSDostawca"), tekst("PowSMSServiceID"), tekst("PowSMSNazwa"),
                    tekst("PowSMSUser"), KvnSekrety::OdczytajZapisane(tekst("PowSMSHaslo")),
                    zmienne.ReadAsBoolean(s, QStringLiteral("PowSMSSSL"), false));
    return !host.isEmpty() && !adres.isEmpty();
}

bool ZwyklyAdresMailowy(const QString& adres) {
    if (!IsEmail(adres))
        return false;
    for (const QChar c : adres)
        if (c.isSpace() || c.category() == QChar::Other_Control || c == u'<' || c == u'>' || c == u',' ||
            c == u';')
            return false;
    return true;
}

TWynikWydruku WyslijWydruk(TdmSMSMail& m, const QString& rodzaj, int odbiorca, const QString& adrSms,
                           const QString& adrMail, const QString& temat, const QString& tresc,
                           const QString& plik) {
    const TKvnProgram* program = TKvnProgram::Current();
    m.Lista_wysylekWyczysc();
    m.ListaWysylekOtwarciePustej(rodzaj, program ? program->OrgUnitKey() : 0);
    m.Lista_wysylekAppend(QStringLiteral("M"));
    KvnDataSet& lista = m.Lista_wysylek();
    lista.FieldByName(QStringLiteral("OPIS")).SetAsString(temat);
    lista.FieldByName(QStringLiteral("MAIL")).SetAsString(tresc);
    lista.FieldByName(QStringLiteral("ZALACZNIK")).SetAsString(plik);
    m.Lista_wysylekZapisz();
    const int klucz = lista.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    m.Paczki_wysylekOtwarcie(klucz);
    m.Wysylki_pacjentaOtwarcie(klucz);
    m.Wysylki_pacjentaAppend();
    KvnDataSet& w = m.Wysylki_pacjenta();
    w.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(odbiorca);
    w.FieldByName(QStringLiteral("ADRSMS")).SetAsString(adrSms);
    w.FieldByName(QStringLiteral("ADRMAIL")).SetAsString(adrMail);
    m.Wysylki_pacjentaZapisz();
    m.InicjowanieWysylki();
    if (!m.BiezaceDoWysylki())
        return TWynikWydruku::BledneDane;
    KvnWaitCursor kursor;
    return m.WyslijDoWysylki() ? TWynikWydruku::Wyslany : TWynikWydruku::BladWysylki;
}

QString BladWydruku(const TdmSMSMail& m) {
    if (!m.BladWysylkiSMS.trimmed().isEmpty())
        return m.BladWysylkiSMS;
    for (const TDoWysylki& w : m.DoWysylki())
        if (!w.OK && !w.Blad.isEmpty())
            return w.Blad;
    // A mail's refusal is kept on its message.
    KvnDataSet& wysylki = m.Wysylki_pacjenta();
    if (wysylki.Active())
        for (wysylki.First(); !wysylki.Eof(); wysylki.Next())
            if (const KvnField* f = wysylki.FindField(QStringLiteral("BLAD"));
                f && !f->AsString().trimmed().isEmpty())
                return f->AsString().trimmed();
    return {};
}

void WyslijWydrukPacjentowi(TdmSMSMail& m, int pacjent, const QString& adrSms, const QString& adrMail,
                            const QString& temat, const QString& tresc, const QString& plik) {
    KvnInteraction& i = KvnInteraction::Current();
    switch (WyslijWydruk(m, QStringLiteral("G"), pacjent, adrSms, adrMail, temat, tresc, plik)) {
    case TWynikWydruku::BledneDane:
        i.ShowMessage(QStringLiteral("Błędne dane do wysyłki"));
        break;
    case TWynikWydruku::Wyslany:
        i.ShowMessage(QStringLiteral("Wydruk wysłany"));
        break;
    case TWynikWydruku::BladWysylki:
        i.ShowMessage(QStringLiteral("UWAGA : Wystąpiły błędy wysyłki\n\r") + BladWydruku(m));
        break;
    }
}
