(SETQ PEXE"C:\\Prog\\App.exe")(SETQ VAR"old")(princ)
