"""How the checkers' tests break a good document: each case's changes made in
turn, and its one fault, alone, expected of the checker."""


def assert_each_case_gives_its_fault(test, good, cases, faults_of):
    """For each (check, changes, fault) of CASES, GOOD with every (old, new) of
    CHANGES made once must give FAULTS_OF exactly one fault, which holds FAULT."""
    for check, changes, fault in cases:
        with test.subTest(check=check):
            broken = good
            for old, new in changes:
                test.assertIn(old, broken)
                broken = broken.replace(old, new, 1)
            faults = faults_of(broken)
            test.assertEqual(len(faults), 1, faults)
            test.assertIn(fault, faults[0])
