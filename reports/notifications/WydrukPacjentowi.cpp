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

void WyslijWydrukPacjentowi(TdmSMSMail& m, int pacjent, const QString& adrSms, const QString& adrMail,
                            const QString& temat, const QString& tresc, const QString& plik) {
    const TKvnProgram* program = TKvnProgram::Current();
    m.Lista_wysylekWyczysc();
    m.ListaWysylekOtwarciePustej(QStringLiteral("G"), program ? program->OrgUnitKey() : 0);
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
    w.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(pacjent);
    w.FieldByName(QStringLiteral("ADRSMS")).SetAsString(adrSms);
    w.FieldByName(QStringLiteral("ADRMAIL")).SetAsString(adrMail);
    m.Wysylki_pacjentaZapisz();
    m.InicjowanieWysylki();
    KvnInteraction& i = KvnInteraction::Current();
    if (!m.BiezaceDoWysylki()) {
        i.ShowMessage(QStringLiteral("Błędne dane do wysyłki"));
        return;
    }
    bool wyslano = false;
    {
        KvnWaitCursor kursor;
        wyslano = m.WyslijDoWysylki();
    }
    i.ShowMessage(wyslano ? QStringLiteral("Wydruk wysłany")
                          : QStringLiteral("UWAGA : Wystąpiły błędy wysyłki\n\r") + m.BladWysylkiSMS);
}
