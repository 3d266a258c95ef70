-- Demo dictionaries of the outside referral: the specialist clinics, the diagnostic and procedure
-- workshops and the hospital wards a referral is sent to, by their codes of the unit's
-- specialty. The built-in texts leave them empty, since every installation keeps its own lists.

UPDATE Systemu_dane SET WYKAZYDANYCH = COALESCE(WYKAZYDANYCH, '') || ASCII_CHAR(13) || ASCII_CHAR(10) || '[PoradnieSpecjalistyczne]' || ASCII_CHAR(13) || ASCII_CHAR(10) || '1100=Poradnia kardiologiczna' || ASCII_CHAR(13) || ASCII_CHAR(10) || '1500=Poradnia chirurgii ogólnej' || ASCII_CHAR(13) || ASCII_CHAR(10) || '[PracownieDiagnostyczneZabiegowe]' || ASCII_CHAR(13) || ASCII_CHAR(10) || '7910=Pracownia echokardiografii' || ASCII_CHAR(13) || ASCII_CHAR(10) || '[OddzialySzpitalne]' || ASCII_CHAR(13) || ASCII_CHAR(10) || '4100=Oddział chorób wewnętrznych' || ASCII_CHAR(13) || ASCII_CHAR(10)
WHERE KLUCZ = 1;
