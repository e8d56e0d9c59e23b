find-file made-by-named
