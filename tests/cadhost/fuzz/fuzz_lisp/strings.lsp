(setq s "Km \\U+00E9 \"quoted\"\t\101\e")
(list (strlen s) (substr s 2 3) (strcase s t) (vl-string-search "qu" s) (vl-string-subst "X" "q" s))
(atoi "12x") (atof "-3.5e2") (itoa -7) (wcmatch "LAYER1" "LAY*#,~A*") (read "(a . \"b\")")
(vl-princ-to-string '(1 "a")) (chr 65) (ascii "A")
