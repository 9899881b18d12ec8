#!/bin/sh
# A small outside bot for the tests: its second argument picks how it answers each state line.
mode="$1"
while IFS= read -r line; do
    case "$mode" in
        bid) echo "  3  " ;;
        card) echo "Ah" ;;
        fields) echo "$line" | tr -cd '|' | wc -c ;;
        letters) echo "abc" ;;
        die) exit 0 ;;
        silent) sleep 30 ;;
    esac
done
