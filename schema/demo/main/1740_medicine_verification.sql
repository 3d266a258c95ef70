-- The demo pharmacy's connection to the medicine verification: certificate number and client
-- login of section NVMS of the system variables, so that "Weryfikacja autentyczności leków" opens
-- once the verification library is installed.
UPDATE Systemu_dane SET ZMIENNE = COALESCE(ZMIENNE, '') || ASCII_CHAR(13) || ASCII_CHAR(10) || '[NVMS]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'NVMS_TLS=DEMO-TLS-0001' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'NVMS_Login=APTEKA-DEMO' || ASCII_CHAR(13) || ASCII_CHAR(10)
WHERE KLUCZ = 1 AND (ZMIENNE IS NULL OR ZMIENNE NOT CONTAINING '[NVMS]');
