#pragma once

#include <QString>

class TKvnParamList;
class TdmSMSMail;

// The steps a printout window takes to e-mail a printout to its patient, shared by the windows
// that offer it.

// The sending settings of the section "Powiadomienia" of those variables into the module; the
// passwords go through the routine of stored secrets and stay in the module only. True when
// e-mail can be sent (host and sender given).
bool UstawieniaPowiadomienWydruku(TdmSMSMail& AModul, TKvnParamList& AZmienne);

// A plain mailbox: an e-mail address with no spaces, controls, brackets or list separators, so
// that one address and nothing else reaches the server.
bool ZwyklyAdresMailowy(const QString& AAdres);

// What became of one mailed printout.
enum class TWynikWydruku { Wyslany, BledneDane, BladWysylki };

// A dispatch list of that kind for the user's unit with one mail (subject, body, the attachment)
// to the recipient (a patient's key, or a firm's negated), saved and sent; nothing is shown. The
// sending error comes in the module's BladWysylkiSMS.
TWynikWydruku WyslijWydruk(TdmSMSMail& AModul, const QString& ARodzaj, int AOdbiorca, const QString& AAdrSms,
                           const QString& AAdrMail, const QString& ATemat, const QString& ATresc,
                           const QString& APlik);

// The error of the last failed send: the module's own, else that of the message that failed.
QString BladWydruku(const TdmSMSMail& AModul);

// A dispatch list of kind "G" for the user's unit with one mail (subject, body, the attachment)
// to that patient, saved and sent; the result is shown to the user ("Wydruk wysłany" or the
// sending errors), never raised.
void WyslijWydrukPacjentowi(TdmSMSMail& AModul, int APacjent, const QString& AAdrSms, const QString& AAdrMail,
                            const QString& ATemat, const QString& ATresc, const QString& APlik);
