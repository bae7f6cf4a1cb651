"""python3 -m lexfind [--count] WORDS [PATTERN...]: a host like the command-line one."""
import sys

from lexfind import main

sys.exit(main(sys.argv))
