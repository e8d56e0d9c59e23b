insert-string ok
; a comment
execute-macro-9
insert-string never
