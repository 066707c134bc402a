(SETQ VAR"ș")(setq x 1)
